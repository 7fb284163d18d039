#include "platform/media/MeshWeld.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace eng {

namespace {

// A vertex's values as bits: two values weld only if they are the same number
// (0 and -0 stay apart, as do NaNs of other patterns).
using VertexKey = std::array<uint32_t, 8>;

struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t v : k) h = (h ^ v) * 1099511628211ull;
        return size_t(h);
    }
};

VertexKey KeyOf(const Mesh& m, size_t i) {
    float values[8] = {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, 0, 0, 0, 0, 0};
    if (!m.normals.empty()) {
        values[3] = m.normals[i].x;
        values[4] = m.normals[i].y;
        values[5] = m.normals[i].z;
    }
    if (!m.uv.empty()) {
        values[6] = m.uv[i].x;
        values[7] = m.uv[i].y;
    }
    VertexKey key;
    std::memcpy(key.data(), values, sizeof(values));
    return key;
}

}  // namespace

void WeldEqualVertices(Mesh& m) {
    const size_t n = m.vertices.size();
    // A list of another length than the positions' is left as it is, and the mesh with it.
    if ((!m.normals.empty() && m.normals.size() != n) || (!m.uv.empty() && m.uv.size() != n))
        return;
    const bool normals = !m.normals.empty(), uv = !m.uv.empty();
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> seen;
    seen.reserve(n);
    std::vector<uint32_t> remap(n);
    Mesh out;
    for (size_t i = 0; i < n; ++i) {
        const auto [it, added] = seen.try_emplace(KeyOf(m, i), uint32_t(out.vertices.size()));
        remap[i] = it->second;
        if (!added) continue;
        out.vertices.push_back(m.vertices[i]);
        if (normals) out.normals.push_back(m.normals[i]);
        if (uv) out.uv.push_back(m.uv[i]);
    }
    for (uint32_t& index : m.triangles) index = remap[index];
    m.vertices = std::move(out.vertices);
    if (normals) m.normals = std::move(out.normals);
    if (uv) m.uv = std::move(out.uv);
    m.MarkChanged();
}

}  // namespace eng
