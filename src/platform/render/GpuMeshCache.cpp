/*
 * Keeps a GPU copy of each drawable mesh asked for, keyed by address, with a weak pointer so that
 * the cache keeps no mesh alive. Get uploads on first use or when the mesh's version differs, and
 * stamps the entry with the current frame number. EndFrame advances that number and drops entries
 * whose mesh is gone or that went unused too long. Uploading and dropping both need a current GL
 * context.
 */
#include "platform/render/GpuMeshCache.h"

#include <vector>

namespace eng {

// Null means there is nothing to draw. The result should not be held past EndFrame, which may
// erase its entry.
const GpuMesh* GpuMeshCache::Get(const MeshPtr& mesh) {
    if (!mesh || mesh->triangles.empty() || mesh->vertices.empty()) return nullptr;
    auto it = entries_.find(mesh.get());
    // A freed mesh's address may be reused by a new one: the weak pointer tells.
    if (it != entries_.end() && it->second.mesh.lock() != mesh) {
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.mesh = mesh;
        e.version = mesh->version;
        Upload(*mesh, e.gpu);
        it = entries_.emplace(mesh.get(), std::move(e)).first;
    } else if (it->second.version != mesh->version) {
        it->second.version = mesh->version;
        Upload(*mesh, it->second.gpu);
    }
    it->second.lastUsed = frame_;
    return &it->second.gpu;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    size_t n = mesh.vertices.size();
    std::vector<float> data;
    // Eight floats per vertex, interleaved: position at byte 0, normal at 12, uv at 24, with a
    // stride of 32.
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = mesh.vertices[i];
        // Normal and uv lists may be shorter than the vertex list; the gaps get an upward normal
        // and uv (0, 0).
        glm::vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y});
    }
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    // Leftover indices are ignored: seven of them make two triangles.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
    if (!gpu.vao) {
        gpu.vao = GlVertexArray::Create();
        gpu.vertexBuffer = GlBuffer::Create();
        gpu.indexBuffer = GlBuffer::Create();
    }
    glBindVertexArray(gpu.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer.id());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound at this point.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // Unbound so that a later index buffer binding cannot alter this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(indices.size());
}

void GpuMeshCache::EndFrame(int frames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With frames = 2, a mesh last used in frame 10 goes at the end of frame 12, when the
        // difference reaches 3.
        if (it->second.mesh.expired() || frame_ - it->second.lastUsed > frames) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Clear() {
    entries_.clear();
}

}  // namespace eng
