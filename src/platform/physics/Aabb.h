#pragma once
// Axis-aligned box in world (or a mesh's local) space: the currency of the
// broadphase and of the mesh trees.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>

namespace eng {

struct Aabb {
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{-std::numeric_limits<float>::max()};

    static Aabb FromCenterExtents(const glm::vec3& c, const glm::vec3& e) { return {c - e, c + e}; }
    bool Valid() const { return lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z; }
    glm::vec3 Center() const { return (lo + hi) * 0.5f; }
    glm::vec3 Extents() const { return (hi - lo) * 0.5f; }
    void Grow(const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    void Grow(const Aabb& b) {
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
    Aabb Inflated(float m) const { return {lo - glm::vec3(m), hi + glm::vec3(m)}; }
    // Half the surface area: the cost measure of the trees.
    float Area() const {
        const glm::vec3 d = hi - lo;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }
    bool Overlaps(const Aabb& b) const {
        return lo.x <= b.hi.x && b.lo.x <= hi.x && lo.y <= b.hi.y && b.lo.y <= hi.y &&
               lo.z <= b.hi.z && b.lo.z <= hi.z;
    }
    bool Contains(const Aabb& b) const {
        return lo.x <= b.lo.x && lo.y <= b.lo.y && lo.z <= b.lo.z && b.hi.x <= hi.x &&
               b.hi.y <= hi.y && b.hi.z <= hi.z;
    }
    bool Contains(const glm::vec3& p) const {
        return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z &&
               p.z <= hi.z;
    }
};

inline Aabb Union(const Aabb& a, const Aabb& b) {
    return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}

// A ray prepared for many box tests: origin, 1/direction with zero components
// replaced by a huge value of the right sign, so that no 0 x inf ever makes a NaN.
struct RayQuery {
    glm::vec3 origin;
    glm::vec3 dir;
    glm::vec3 invDir;
    float maxT;

    RayQuery(const glm::vec3& o, const glm::vec3& d, float maxDistance)
        : origin(o), dir(d), maxT(maxDistance) {
        for (int i = 0; i < 3; ++i) {
            constexpr float kHuge = 1e30f;
            invDir[i] =
                std::abs(d[i]) > 1e-30f ? 1.0f / d[i] : (std::signbit(d[i]) ? -kHuge : kHuge);
        }
    }
};

// Entry distance of the ray into the box within [0, maxT], or a negative value
// for a miss. Touching a face counts as a hit.
inline float RayBoxEntry(const RayQuery& r, const Aabb& b, float maxT) {
    float t0 = 0.0f, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(r.dir[i]) <= 1e-30f) {
            // Parallel to this slab: inside it or never.
            if (r.origin[i] < b.lo[i] || r.origin[i] > b.hi[i]) return -1.0f;
            continue;
        }
        float a = (b.lo[i] - r.origin[i]) * r.invDir[i];
        float c = (b.hi[i] - r.origin[i]) * r.invDir[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return -1.0f;
    }
    return t0;
}

}  // namespace eng
