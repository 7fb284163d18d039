/*
 * Prepares a mesh's triangles for ray casts by sorting them into a tree of bounding boxes. Build
 * filters and copies the triangles, then BuildNode reorders them so that each leaf covers one
 * contiguous range. Raycast walks that tree nearest box first, shrinking its reach with each
 * closer hit. For shares finished shapes between users of the same unchanged mesh.
 */
#include "platform/physics/MeshShape.h"

#include <algorithm>
#include <map>

namespace eng {

// Solves o + t*d = v0 + u*e1 + v*e2 with cross products. Either sign of det is accepted, so both
// faces can be hit. t counts in lengths of d and is written only on a hit.
bool RayTriangle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& v0, const glm::vec3& v1,
                 const glm::vec3& v2, float maxT, float& t) {
    const glm::vec3 e1 = v1 - v0, e2 = v2 - v0;
    const glm::vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    // Scale-aware parallel test: |det| compares against |d| |e1| |e2|.
    const float scale = glm::length(d) * glm::length(e1) * glm::length(e2);
    if (!(std::abs(det) > 1e-7f * scale)) return false;
    const float inv = 1.0f / det;
    const glm::vec3 s = o - v0;
    const float u = glm::dot(s, p) * inv;
    // A little slack at the borders keeps a ray aimed at the edge shared by two triangles from
    // slipping between them through rounding.
    constexpr float kEdge = 1e-6f;
    if (u < -kEdge || u > 1.0f + kEdge) return false;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < -kEdge || u + v > 1.0f + kEdge) return false;
    const float tt = glm::dot(e2, q) * inv;
    if (tt < 0.0f || tt > maxT) return false;
    t = tt;
    return true;
}

std::shared_ptr<const MeshShape> MeshShape::Build(const Mesh& mesh) {
    auto shape = std::make_shared<MeshShape>();
    size_t dropped = 0;
    const size_t nv = mesh.vertices.size();
    const size_t n = mesh.triangles.size() / 3;
    // One or two leftover indices count as one dropped triangle: 8 indices give n = 2 and one
    // drop.
    dropped += mesh.triangles.size() % 3 ? 1 : 0;
    shape->tris_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t a = mesh.triangles[3 * i], b = mesh.triangles[3 * i + 1],
                       c = mesh.triangles[3 * i + 2];
        if (a >= nv || b >= nv || c >= nv) {
            ++dropped;
            continue;
        }
        const glm::vec3 &v0 = mesh.vertices[a], &v1 = mesh.vertices[b], &v2 = mesh.vertices[c];
        const glm::vec3 cr = glm::cross(v1 - v0, v2 - v0);
        const float l2 = glm::dot(cr, cr);
        const float edges = std::max(
            {glm::dot(v1 - v0, v1 - v0), glm::dot(v2 - v0, v2 - v0), glm::dot(v2 - v1, v2 - v1)});
        // l2 is the squared cross product and edges the longest squared edge, so both sides scale
        // with length to the fourth power and the test ignores triangle size. Legs of 1 and 1 give
        // l2 = 1 against 4e-12. The finite checks catch NaN and overflowing coordinates.
        if (!std::isfinite(l2) || !std::isfinite(edges) || !(l2 > 1e-12f * edges * edges) ||
            edges <= 0.0f) {
            ++dropped;
            continue;
        }
        // The source index is kept because dropping and reordering change positions, while hits
        // report the mesh's own triangle number.
        shape->tris_.push_back({v0, v1, v2, uint32_t(i)});
    }
    shape->skipped_ = dropped;
    if (shape->tris_.empty()) return shape;
    std::vector<glm::vec3> centroids(shape->tris_.size());
    for (size_t i = 0; i < shape->tris_.size(); ++i) {
        auto& t = shape->tris_[i];
        centroids[i] = (t.v0 + t.v1 + t.v2) / 3.0f;
    }
    shape->nodes_.reserve(2 * shape->tris_.size());
    // BuildNode fills an existing node, so the root has to be there first.
    shape->nodes_.push_back({});
    shape->BuildNode(0, 0, uint32_t(shape->tris_.size()), centroids);
    return shape;
}

// Median split on the longest axis of the centroids' box: simple, and good enough
// for terrain-like meshes of a few thousand triangles.
void MeshShape::BuildNode(uint32_t node, uint32_t first, uint32_t count,
                          std::vector<glm::vec3>& centroids) {
    Aabb box, cbox;
    for (uint32_t i = first; i < first + count; ++i) {
        box.Grow(tris_[i].v0);
        box.Grow(tris_[i].v1);
        box.Grow(tris_[i].v2);
        cbox.Grow(centroids[i]);
    }
    nodes_[node].box = box;
    constexpr uint32_t kLeafSize = 4;
    const glm::vec3 ext = cbox.hi - cbox.lo;
    // Triangles whose centroids coincide cannot be split by position, so such a leaf may hold more
    // than four.
    if (count <= kLeafSize || std::max({ext.x, ext.y, ext.z}) <= 0.0f) {
        nodes_[node].first = first;
        nodes_[node].count = count;
        return;
    }
    const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
    const uint32_t half = count / 2;
    // Sort a permutation, then apply it to both arrays.
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i) order[i] = first + i;
    // Only the halves matter, not full order: count 5 gives 2 and 3. The comparison reads
    // centroids by absolute index, so they must not move until it is done.
    std::nth_element(order.begin(), order.begin() + half, order.end(), [&](uint32_t a, uint32_t b) {
        return centroids[a][axis] < centroids[b][axis];
    });
    std::vector<Triangle> tris(count);
    std::vector<glm::vec3> cents(count);
    for (uint32_t i = 0; i < count; ++i) {
        tris[i] = tris_[order[i]];
        cents[i] = centroids[order[i]];
    }
    std::copy(tris.begin(), tris.end(), tris_.begin() + first);
    std::copy(cents.begin(), cents.end(), centroids.begin() + first);
    // Children are added as a pair, so the right one is always first + 1. In an inner node, count
    // 0 marks first as a node index; in a leaf it is a triangle index.
    const uint32_t left = uint32_t(nodes_.size());
    nodes_.push_back({});
    nodes_.push_back({});
    nodes_[node].first = left;
    nodes_[node].count = 0;
    BuildNode(left, first, half, centroids);
    BuildNode(left + 1, first + half, count - half, centroids);
}

bool MeshShape::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxT,
                        RayHit& hit) const {
    if (nodes_.empty()) return false;
    const RayQuery ray(origin, dir, maxT);
    float best = maxT;
    bool found = false;
    uint32_t stack[64];
    int sp = 0;
    if (RayBoxEntry(ray, nodes_[0].box, best) < 0.0f) return false;
    stack[sp++] = 0;
    while (sp > 0) {
        const Node& n = nodes_[stack[--sp]];
        if (n.count > 0) {
            for (uint32_t i = 0; i < n.count; ++i) {
                const Triangle& tr = tris_[n.first + i];
                float t;
                // RayTriangle also accepts t equal to best, so a hit exactly at maxT counts, while
                // of two equal hits the first found stays.
                if (RayTriangle(origin, dir, tr.v0, tr.v1, tr.v2, best, t) &&
                    (!found || t < best)) {
                    best = t;
                    found = true;
                    hit.t = t;
                    hit.triangle = tr.index;
                    glm::vec3 nrm = glm::normalize(glm::cross(tr.v1 - tr.v0, tr.v2 - tr.v0));
                    // The normal is turned against the ray, whichever face was hit.
                    hit.normal = glm::dot(nrm, dir) > 0.0f ? -nrm : nrm;
                }
            }
            continue;
        }
        const float ta = RayBoxEntry(ray, nodes_[n.first].box, best);
        const float tb = RayBoxEntry(ray, nodes_[n.first + 1].box, best);
        // Push the farther child first so the nearer one is searched first.
        if (ta >= 0.0f && tb >= 0.0f) {
            // Halving the count keeps the tree to about 32 levels, and each level leaves at most
            // one sibling waiting, so 64 entries suffice.
            if (sp + 2 > 64) continue;
            if (ta <= tb) {
                stack[sp++] = n.first + 1;
                stack[sp++] = n.first;
            } else {
                stack[sp++] = n.first;
                stack[sp++] = n.first + 1;
            }
        } else if (ta >= 0.0f) {
            if (sp < 64) stack[sp++] = n.first;
        } else if (tb >= 0.0f) {
            if (sp < 64) stack[sp++] = n.first + 1;
        }
    }
    return found;
}

std::shared_ptr<const MeshShape> MeshShape::For(const MeshPtr& mesh) {
    if (!mesh) return nullptr;
    // Keyed by the mesh's address and version; the weak pointer tells a reused
    // address from the mesh that was there.
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version;
        std::weak_ptr<const MeshShape> shape;
    };
    static std::map<const Mesh*, Entry> cache;
    auto it = cache.find(mesh.get());
    if (it != cache.end() && it->second.version == mesh->version && it->second.mesh.lock() == mesh)
        if (auto s = it->second.shape.lock()) return s;
    auto shape = Build(*mesh);
    // Only weak pointers are stored, so a shape lives as long as its users hold it. A stale entry
    // at this address is overwritten.
    cache[mesh.get()] = {mesh, mesh->version, shape};
    // Keep the cache from growing with meshes long gone.
    if (cache.size() > 256)
        std::erase_if(cache, [](const auto& kv) {
            return kv.second.shape.expired() || kv.second.mesh.expired();
        });
    return shape;
}

}  // namespace eng
