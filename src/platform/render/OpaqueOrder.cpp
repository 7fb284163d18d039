#include "platform/render/OpaqueOrder.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Thin: the height at most this part of the smaller of width and length.
constexpr float kFlatness = 0.1f;
constexpr float kLayersPerMetre = 4.0f;
// Smaller thin things (hoops, decals) go with the things standing on the
// ground: before every ground piece either way, and in fewer draws.
constexpr float kGroundHalfSize = 1.0f;
}  // namespace

GroundLevel GroundLevelOf(const Bounds& b, const glm::mat4& model) {
    // The world box around the local one: each world half size sums the local
    // half sizes through the absolute rotation and scale.
    glm::vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (int local = 0; local < 3; ++local)
            half[axis] += std::fabs(model[local][axis]) * b.extents[local];
    const float centreY = (model * glm::vec4(b.center, 1.0f)).y;
    GroundLevel g;
    const float across = std::min(half.x, half.z);
    g.ground = across >= kGroundHalfSize && half.y <= kFlatness * across;
    g.top = centreY + half.y;
    if (g.ground) g.layer = int(std::lround(g.top * kLayersPerMetre));
    return g;
}

void OrderOpaqueRuns(std::vector<OpaqueRun>& runs) {
    std::stable_sort(runs.begin(), runs.end(), [](const OpaqueRun& a, const OpaqueRun& b) {
        if (a.background != b.background) return b.background;
        if (a.ground != b.ground) return b.ground;
        if (a.ground && a.top != b.top) return a.top > b.top;
        return a.nearest < b.nearest;
    });
}

}  // namespace eng
