#pragma once
// How far round the camera the level's own ground hides the far ground: the
// land a level lays is a filled, level rectangle above the far ground, and
// seen from above it, nothing under it shows. The far ground leaves out the
// rings within that reach (they would only be rasterised to be rejected).
#include <glm/glm.hpp>
#include <vector>

#include "platform/media/Mesh.h"
#include "platform/render/DrawList.h"

namespace eng {

// Whether the mesh's top, seen from straight above, covers the whole x/z
// rectangle of its bounds (a plane, a box), and so hides what lies under it.
bool CoversItsFootprint(const Mesh& mesh);

// The radius round (camera.x, camera.z) within which some opaque, level draw
// of `draws` that covers its footprint lies over the height `below` and under
// the camera; 0 where none does.
float GroundCoverRadius(const std::vector<MeshDraw>& draws, glm::vec3 camera, float below);

}  // namespace eng
