#include "platform/render/GroundCover.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// A cover must be at least this far across to be worth looking at: the far
// ground's first ring reaches 25 m out.
constexpr float kLeastHalfSize = 20.0f;
constexpr float kLevel = 1e-4f;  // how far off level or off the axes a model may turn
}  // namespace

bool CoversItsFootprint(const Mesh& mesh) {
    const Bounds& b = mesh.bounds;
    const float footprint = 4.0f * b.extents.x * b.extents.z;
    if (!(footprint > 0.0f) || mesh.triangles.size() % 3 != 0) return false;
    const float top = b.max().y, tolerance = 1e-4f * std::max(1.0f, b.extents.y);
    double area = 0.0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const glm::vec3& p = mesh.vertices[mesh.triangles[t]];
        const glm::vec3& q = mesh.vertices[mesh.triangles[t + 1]];
        const glm::vec3& r = mesh.vertices[mesh.triangles[t + 2]];
        if (std::fabs(p.y - top) > tolerance || std::fabs(q.y - top) > tolerance ||
            std::fabs(r.y - top) > tolerance)
            continue;
        // Turned down, it would be culled from above and hide nothing.
        if (!mesh.normals.empty() && !(mesh.normals[mesh.triangles[t]].y > 0.0f)) return false;
        area += 0.5 * std::fabs(double((q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x)));
    }
    // The top's triangles tile the footprint: no more (overlaps) and no less (holes).
    return std::fabs(area - double(footprint)) <= 1e-3 * double(footprint);
}

float GroundCoverRadius(const std::vector<MeshDraw>& draws, glm::vec3 camera, float below) {
    float radius = 0.0f;
    for (const MeshDraw& d : draws) {
        if (!d.mesh || d.transparent || d.background) continue;
        const glm::mat4& m = d.model;
        // Level and along the axes: x and z stay in the ground's plane and y upright.
        if (std::fabs(m[0].y) > kLevel * glm::length(glm::vec3(m[0])) ||
            std::fabs(m[2].y) > kLevel * glm::length(glm::vec3(m[2])) ||
            std::fabs(m[0].z) > kLevel * glm::length(glm::vec3(m[0])) ||
            std::fabs(m[2].x) > kLevel * glm::length(glm::vec3(m[2])) || !(m[1].y > 0.0f))
            continue;
        const Bounds& b = d.mesh->bounds;
        const glm::vec3 centre(m * glm::vec4(b.center, 1.0f));
        const glm::vec2 half(std::fabs(m[0].x) * b.extents.x, std::fabs(m[2].z) * b.extents.z);
        const float top = centre.y + m[1].y * b.extents.y;
        if (std::min(half.x, half.y) < kLeastHalfSize || !(top > below) || !(top < camera.y))
            continue;
        const float inside = std::min(half.x - std::fabs(camera.x - centre.x),
                                      half.y - std::fabs(camera.z - centre.z));
        if (inside <= radius || !CoversItsFootprint(*d.mesh)) continue;
        radius = inside;
    }
    return radius;
}

}  // namespace eng
