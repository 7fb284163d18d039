/*
 * Forwards scene queries to the single PhysicsWorld and holds the gravity that its step adds to
 * bodies. Nothing is cached here: the world brings stale shapes up to date itself before it casts
 * a ray.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace eng {

glm::vec3 Physics::gravity{0.0f, -9.81f, 0.0f};

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, &hit, nullptr);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask) {
    RaycastHit hit;
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, &hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> all;
    // Passing a list instead of a `hit` makes the world collect every hit rather than keep the
    // nearest.
    PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, nullptr, &all);
    return all;
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

}  // namespace eng
