#pragma once
// The collision form of a triangle mesh: its usable triangles (out-of-range
// indices and degenerate triangles dropped) in a bounding-volume tree, in the
// mesh's own space. Colliders sharing one mesh share one MeshShape.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/Mesh.h"
#include "platform/physics/Aabb.h"

namespace eng {

class MeshShape {
  public:
    struct Triangle {
        glm::vec3 v0, v1, v2;
        uint32_t index;  // triangle number in the source mesh
    };
    struct Node {
        Aabb box;
        uint32_t first;  // leaf: first triangle; inner: index of the left child (right is left + 1)
        uint32_t count;  // triangles in a leaf; 0 for an inner node
    };
    struct RayHit {
        float t = 0.0f;
        glm::vec3 normal{0.0f};  // unit, in mesh space, facing against the ray
        uint32_t triangle = 0;
    };

    static std::shared_ptr<const MeshShape> Build(const Mesh& mesh);
    // Shared shape for a mesh at its current version (built once per version).
    static std::shared_ptr<const MeshShape> For(const MeshPtr& mesh);

    const std::vector<Triangle>& triangles() const { return tris_; }
    const Aabb& bounds() const { return nodes_.empty() ? empty_ : nodes_[0].box; }
    bool empty() const { return tris_.empty(); }
    // Triangles of the source mesh that were dropped (bad indices, no area).
    size_t skipped() const { return skipped_; }

    // Nearest triangle along a mesh-space ray (direction need not be unit; t is
    // in units of it) with t in [0, maxT]. Both faces count.
    bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxT, RayHit& hit) const;
    // Calls f(triangle) for every triangle whose box overlaps `box`.
    template <class F>
    void Query(const Aabb& box, F&& f) const;

  private:
    void BuildNode(uint32_t node, uint32_t first, uint32_t count,
                   std::vector<glm::vec3>& centroids);
    std::vector<Triangle> tris_;
    std::vector<Node> nodes_;
    Aabb empty_;
    size_t skipped_ = 0;
};

template <class F>
void MeshShape::Query(const Aabb& box, F&& f) const {
    if (nodes_.empty()) return;
    uint32_t stack[64];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const Node& n = nodes_[stack[--sp]];
        if (!n.box.Overlaps(box)) continue;
        if (n.count > 0) {
            for (uint32_t i = 0; i < n.count; ++i) f(tris_[n.first + i]);
        } else if (sp + 2 <= 64) {
            stack[sp++] = n.first;
            stack[sp++] = n.first + 1;
        }
    }
}

// Möller-Trumbore, two-sided. Edges and corners count as inside, so a ray through
// the seam of two triangles hits one of them; a ray in the triangle's plane misses.
bool RayTriangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& v0, const glm::vec3& v1,
                 const glm::vec3& v2, float maxT, float& t);

}  // namespace eng
