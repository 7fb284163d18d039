#pragma once
// Colour is never the only cue: every soap ground of a kind, every gate and
// every soap column holding soap carries its kind's icon (KindIconShapes), a
// light picture on a dark plate: flat on a ground patch along its length, on
// a gate's panel under its value, on the side of a column towards the camera.
// Drawing only: the icons are shapes laid over the scene, never objects in it.
// A column's plate, which rides right under the camera, draws no wider than
// kMostAcross of the screen's shorter side (those on grounds and gates grow as
// they come near, as the things they are printed on do).
#include <glm/glm.hpp>
#include <vector>

#include "track/GateSkills.h"

struct KindIcon {
    enum class On { Ground, Gate, Column };
    On on = On::Ground;
    GateSkills kind = GateSkills::Size;
    // The plate's frame in the world: the icon's xy plane (units of the plate's radius).
    glm::mat4 model{1.0f};
};

namespace KindIcons {

constexpr float kMostAcross = 0.1f;

// Where this frame's icons stand, from the scene as it is, seen by the main
// camera on the screen (eng::Input::ScreenSize).
std::vector<KindIcon> Find();
// Installs the animator that draws them (once per program).
void Install();

}  // namespace KindIcons
