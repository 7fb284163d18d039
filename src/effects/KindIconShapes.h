#pragma once
// The kinds' icons as flat shapes, the shop cards' pictures made as meshes: the
// four arrows out to the corners for size and the lightning bolt for strength,
// each on a round plate, so that a kind reads by its shape where colour cannot
// tell it (in greyscale, to a colour-blind eye). Laid out in the xy plane facing
// -z, in units of the plate's radius, centred on the origin.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/media/Mesh.h"
#include "track/GateSkills.h"

namespace KindIconShapes {

using Triangle = std::array<glm::vec2, 3>;

// The icon's outline as triangles (that may overlap), within the unit plate.
const std::vector<Triangle>& Outline(GateSkills kind);
// Whether a point of the plate lies on the icon.
bool Covers(GateSkills kind, glm::vec2 p);
// The icon's mesh, both sides, and the plate's (a disc of radius 1, both sides).
const eng::MeshPtr& IconMesh(GateSkills kind);
const eng::MeshPtr& PlateMesh();

}  // namespace KindIconShapes
