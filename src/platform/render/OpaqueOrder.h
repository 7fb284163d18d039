#pragma once
// The order of the opaque runs. A software rasteriser pays for every fragment
// that passes the depth test, so what hides something should go before it:
// things standing on the ground nearest first, then the ground pieces from the
// highest down (a patch on the road, the road, the land beside and under it:
// seen from above, a higher level surface can hide a lower one and never the
// other way round), then the background (the ground out to the horizon).
#include <glm/glm.hpp>
#include <vector>

#include "platform/media/Mesh.h"

namespace eng {

// Whether the local box `b` under `model` is a ground piece: level, a couple of
// metres across at least, and thin beside its width and length.
struct GroundLevel {
    bool ground = false;
    float top = 0.0f;  // world height of its top
    // Pieces within a hand's breadth of each other share a layer (and may share
    // a draw); the land a metre and more below the road is another.
    int layer = 0;
};
GroundLevel GroundLevelOf(const Bounds& b, const glm::mat4& model);

struct OpaqueRun {
    size_t begin = 0, end = 0;  // the run's draws in the sorted list
    float nearest = 0.0f;       // its nearest draw's squared distance
    bool background = false;
    bool ground = false;  // ground pieces of one layer
    float top = 0.0f;     // for ground: its highest top
};
void OrderOpaqueRuns(std::vector<OpaqueRun>& runs);

}  // namespace eng
