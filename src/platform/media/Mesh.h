#pragma once
// Triangle mesh data shared by renderers and mesh colliders. Meshes loaded from
// assets are shared; an object that changes its mesh works on its own copy.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half size
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
};

// Coarser forms of a round mesh (MeshDetail.h).
struct MeshDetail;

class Mesh {
  public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> triangles;  // three indices per triangle
    Bounds bounds;

    void RecalculateBounds();
    void RecalculateNormals();
    // The normals of one vertex and of those sharing a triangle with it worked out
    // again, bit for bit as RecalculateNormals would: for a mesh whose normals were
    // last worked out here, with no change recorded since but its bounds, where
    // only that vertex moved (a dent). Any other mesh gets all its normals again.
    void RecalculateNormalsAround(uint32_t vertex);
    // One tangent per vertex (xyz, handedness in w) from the uv and normals, worked
    // out when first asked for after a change (nothing per frame pays for it while
    // no one reads it); without uv every tangent is (1, 0, 0, 1).
    const std::vector<glm::vec4>& tangents() const;
    // Replaces the vertex list (bounds are not recalculated: call RecalculateBounds).
    void SetVertices(std::vector<glm::vec3> v) {
        vertices = std::move(v);
        ++version;
    }
    // Tells renderers and colliders that the lists changed after direct edits.
    void MarkChanged() { ++version; }
    int vertexCount() const { return int(vertices.size()); }
    int triangleCount() const { return int(triangles.size() / 3); }
    // Bumped on every change, so that colliders and renderers know to rebuild.
    uint64_t version = 0;
    std::shared_ptr<const MeshDetail> detail;  // none: the mesh always draws as itself

  private:
    bool NormalsCurrent() const { return normalsKnown_ && normalsVersion_ == version; }

    // The version the normals were last worked out for (bounds keep it).
    uint64_t normalsVersion_ = 0;
    bool normalsKnown_ = false;
    mutable std::vector<glm::vec4> tangents_;
    mutable uint64_t tangentsVersion_ = 0;
    mutable bool tangentsKnown_ = false;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace eng
