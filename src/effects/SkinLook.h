#pragma once
// The worn skin on screen, drawn only: the runner's body, hair and trousers and
// the squeegee's blade and handle in the skin's colours, its hat on the head
// (following the head's drawn motion) and its tint on the wiped soap trail.
// Nothing in the scene changes: headless runs are the same with any skin.
#include <glm/glm.hpp>
#include <vector>

#include "framework/SkinCatalogue.h"

// One part of a hat, in the head's own space (the head is a ball of diameter 1).
struct HatPart {
    enum class Mesh { Sphere, Cylinder, Box };
    Mesh mesh;
    glm::vec3 at;
    glm::vec3 size;  // the mesh's extent on each axis
    float shade;     // times the hat's colour: bands darker, ornaments lighter
};

// The parts of a hat of this kind (none for HatKind::None).
std::vector<HatPart> HatParts(HatKind kind);

// Installs the animator that dresses the player's figure (once per program;
// after the character's motion, whose head pose the hat follows).
void InstallSkinLook();
