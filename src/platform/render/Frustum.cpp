/*
 * Tests boxes against six planes taken straight from a view-projection matrix, which puts the
 * planes in world space.
 */
#include "platform/render/Frustum.h"

namespace eng {

Frustum::Frustum(const glm::mat4& m) {
    // glm indexes the column first, so each line gathers a row. Clip rule -w <= x then reads
    // dot(row3 + row0, p) >= 0.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Frustum::Intersects(const Bounds& b, const glm::mat4& model) const {
    // The box in world space as a centre and the extents of its axis-aligned hull.
    const glm::vec3 centre = glm::vec3(model * glm::vec4(b.center, 1.0f));
    const glm::mat3 axes(model);
    const glm::vec3 extents = glm::abs(axes[0]) * b.extents.x + glm::abs(axes[1]) * b.extents.y +
                              glm::abs(axes[2]) * b.extents.z;
    for (const glm::vec4& p : planes_) {
        const glm::vec3 n(p);
        // The farthest the box extends along n. The planes need no normalising, as both sides of
        // the comparison scale with n's length.
        const float reach = glm::dot(glm::abs(n), extents);
        if (glm::dot(n, centre) + p.w < -reach) return false;
    }
    return true;
}

}  // namespace eng
