#pragma once
// Vertex buffers on the GPU for the meshes the scene shows, built on first use
// and rebuilt when a mesh's version changes; entries of meshes that are gone or
// unused for a while are freed.
#include <cstdint>
#include <unordered_map>

#include "platform/media/Mesh.h"
#include "platform/render/GlHandle.h"

namespace eng {

struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vertexBuffer;
    GlBuffer indexBuffer;
    GLsizei indexCount = 0;
    // The buffer the vertex array's per-instance attributes were last pointed
    // at (they stay with the array: set again only for another buffer).
    mutable GLuint instanceBuffer = 0;
};

class GpuMeshCache {
  public:
    // Vertex layout: location 0 position, 1 normal, 2 uv (interleaved, 8 floats).
    static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2;

    ~GpuMeshCache() { Clear(); }
    // The GPU copy of `mesh`, current with its version. The caller binds
    // per-instance attributes on the returned vertex array itself.
    const GpuMesh* Get(const MeshPtr& mesh);
    // Frees entries not asked for during the last `frames` calls of EndFrame.
    void EndFrame(int frames = 120);
    void Clear();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        long lastUsed = 0;
        GpuMesh gpu;
    };
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    std::unordered_map<const Mesh*, Entry> entries_;
    long frame_ = 0;
};

}  // namespace eng
