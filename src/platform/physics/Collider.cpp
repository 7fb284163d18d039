/*
 * Links a collider component to the single PhysicsWorld: the world hands out its id, takes it in
 * at OnCreate, hears of shape changes and drops it on destruction. Queries on one collider read
 * the shape the world holds for it instead of building a new one, and come back empty or false
 * when there is none.
 */
#include "platform/physics/Collider.h"

#include "platform/assets/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace eng {

Collider::Collider() : id_(PhysicsWorld::Get().NextColliderId()) {}

Collider::~Collider() {
    PhysicsWorld::Get().RemoveCollider(this);
}

// Colliders join the world when their object is first active: before that they
// take part in nothing anyway.
void Collider::OnCreate() {
    PhysicsWorld::Get().AddCollider(this);
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    PhysicsWorld::Get().ShapeChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const WorldShape* s = PhysicsWorld::Get().ShapeOf(this);
    if (!s) return {};
    return {s->bounds.Center(), s->bounds.Extents()};
}

bool Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                       RaycastHit& hit) const {
    // An infinite maxDistance is accepted; NaN and negative values are not.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z) ||
        std::isnan(maxDistance) || maxDistance < 0.0f)
        return false;
    const float len = glm::length(direction);
    // The negated comparison also turns away a NaN length.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    const WorldShape* s = PhysicsWorld::Get().ShapeOf(this);
    if (!s) return false;
    // With a unit direction, distances are world units: direction (0, 0, 5) and distance 3 reach
    // origin + (0, 0, 3).
    const glm::vec3 dir = direction / len;
    ShapeRayHit h;
    if (!RaycastShape(*s, origin, dir, maxDistance, h)) return false;
    // Written only on a hit, so a miss leaves the caller's struct untouched.
    hit.collider = const_cast<Collider*>(this);
    hit.gameObject = &gameObject();
    hit.transform = &transform();
    hit.rigidbody = attachedRigidbody();
    hit.distance = h.distance;
    hit.point = origin + dir * h.distance;
    hit.normal = h.normal;
    hit.triangleIndex = h.triangle;
    return true;
}

// The component's enabled flag is read by the loader for every component type.
void Collider::Describe(Fields<Collider>& f) {
    f.Add("isTrigger", &Collider::isTrigger);
    f.Set("center", &Collider::SetCenter);
}

}  // namespace eng
