#pragma once
// A collider's shape placed in the world (what the world caches per collider),
// with the exact ray test and the overlap test between two placed shapes.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/physics/Aabb.h"
#include "platform/physics/MeshShape.h"

namespace eng {

enum class ShapeKind : uint8_t { None, Round, Box, Mesh };

struct WorldShape {
    ShapeKind kind = ShapeKind::None;
    // Box: centre, unit axes (columns) and half extents.
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.0f};
    // Spheres and capsules: the core segment p0-p1 (a point for a sphere) and the radius.
    glm::vec3 p0{0.0f}, p1{0.0f};
    float radius = 0.0f;
    // Meshes: the shared triangles and the mesh-to-world transform both ways.
    std::shared_ptr<const MeshShape> mesh;
    glm::mat4 toWorld{1.0f}, toLocal{1.0f};

    Aabb bounds;
    void ComputeBounds();
};

struct ShapeRayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    int triangle = -1;
};

// Ray against a placed shape; `dir` is unit. A ray that starts inside a box,
// sphere or capsule hits it at distance 0 with the normal facing back along the
// ray. Surfaces at exactly maxDistance count.
bool RaycastShape(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir,
                  float maxDistance, ShapeRayHit& hit);

struct ShapeContact {
    float separation = 0.0f;  // negative: penetration depth
    glm::vec3 normal{0.0f};   // unit, from b toward a: moving a along it separates them
    glm::vec3 point{0.0f};
};

// Whether two placed shapes touch or overlap (separation at most `tolerance`),
// with the least-penetration normal. Against a mesh the normal is the face
// normal of the deepest triangle, so that shapes slide over the seams of flat
// and sloped ground instead of catching on inner edges. Two meshes never touch.
bool CollideShapes(const WorldShape& a, const WorldShape& b, float tolerance, ShapeContact& out);

// Closest points between segments p1-q1 and p2-q2; returns the squared distance.
float ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                            const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2);
glm::vec3 ClosestPointTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                               const glm::vec3& c);

}  // namespace eng
