/*
 * Derives a mesh's bounds, normals and tangents from its vertex, uv and index lists. The first two
 * are worked out when asked for and bump the version; tangents are cached against that version and
 * rebuilt on the next read after it changes. Tangents use the normals, so those should be current
 * first.
 */
#include "platform/media/Mesh.h"

#include <algorithm>

namespace eng {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        ++version;
        return;
    }
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Corners at x = 1 and x = 5 give centre 3 and half size 2.
    bounds.center = (lo + hi) * 0.5f;
    bounds.extents = (hi - lo) * 0.5f;
    ++version;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised, the cross product is twice the triangle's area long, so larger
        // triangles weigh more in the shared normals.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Unused vertices and cancelled sums would divide by zero; they point up instead.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    ++version;
}

const std::vector<glm::vec4>& Mesh::tangents() const {
    if (tangentsKnown_ && tangentsVersion_ == version && tangents_.size() == vertices.size())
        return tangents_;
    tangentsKnown_ = true;
    tangentsVersion_ = version;
    tangents_.assign(vertices.size(), glm::vec4(1, 0, 0, 1));
    if (uv.size() != vertices.size()) return tangents_;
    std::vector<glm::vec3> acc(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        glm::vec3 e1 = vertices[b] - vertices[a], e2 = vertices[c] - vertices[a];
        glm::vec2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
        float det = d1.x * d2.y - d2.x * d1.y;
        // A triangle with no area in uv space gives no direction.
        if (std::abs(det) < 1e-12f) continue;
        glm::vec3 t = (e1 * d2.y - e2 * d1.y) / det;
        acc[a] += t;
        acc[b] += t;
        acc[c] += t;
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        // Removes the part along the normal, leaving the tangent perpendicular to it; if nothing
        // remains, (1, 0, 0, 1) stays.
        glm::vec3 t = acc[i] - n * glm::dot(n, acc[i]);
        float len = glm::length(t);
        if (len > 1e-12f) tangents_[i] = glm::vec4(t / len, 1.0f);
    }
    return tangents_;
}

}  // namespace eng
