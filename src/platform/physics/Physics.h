#pragma once
// Scene queries and settings of the physics world.
//
// Ray rules (every shape): the direction need not be unit; a zero, infinite or
// NaN direction or origin, or a negative or NaN length, hits nothing. Surfaces
// at a distance in [0, maxDistance] count (maxDistance may be Physics::Infinity).
// A ray that starts inside a box, sphere or capsule hits it at distance 0, with
// the point at the origin and the normal facing back along the ray; a mesh has
// no inside, and a ray lying in a triangle's plane misses that triangle. Rays
// through edges and corners hit (the seam of two triangles is never a gap).
// Triggers are hit too. Only colliders on layers in `layerMask` are considered.
//
// Queries see colliders where the last fixed step or the first query of this
// frame found them; SyncTransforms takes in moves made since.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace eng {

class Physics {
  public:
    static constexpr float Infinity = INFINITY;
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    // Nearest hit along the ray; false (and `hit` untouched) if none.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Infinity, uint32_t layerMask = AllLayers);
    // Every collider the ray hits (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity,
                                              uint32_t layerMask = AllLayers);

    // Brings the world up to date with transforms moved since the last step.
    static void SyncTransforms();

    // Added to the velocity of bodies with useGravity, per second.
    static glm::vec3 gravity;
    // Non-trigger pairs closer than this count as touching, so a body resting
    // against a wall keeps its contact instead of re-entering it every step.
    static constexpr float kContactOffset = 0.01f;
    // Trigger pairs: touching within rounding counts as overlapping.
    static constexpr float kTriggerOffset = 1e-4f;
};

}  // namespace eng
