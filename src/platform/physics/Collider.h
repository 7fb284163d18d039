#pragma once
// Base of the collider components: a shape on a scene object that takes part in
// contacts and ray casts while it is enabled and its object active. A collider
// belongs to the rigid body on its object or its nearest ancestor, if any.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/media/Mesh.h"
#include "platform/physics/RaycastHit.h"

namespace eng {

template <class T>
class Fields;
class Rigidbody;
struct WorldShape;

class Collider : public Component {
  public:
    ~Collider() override;

    // Triggers report overlaps (trigger enter, trigger stay) and never push.
    bool isTrigger = false;

    // Shape centre in the object's local space.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);

    // The rigid body this collider moves with: on its object or the nearest ancestor.
    Rigidbody* attachedRigidbody() const;
    // World bounds of the shape as the physics world last saw it (empty if it has no shape).
    Bounds bounds() const;
    // Ray against this collider alone (same rules as Physics::Raycast, no layer test).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit) const;
    // Creation order of colliders: contacts are reported in this order.
    uint64_t id() const { return id_; }

    static void Describe(Fields<Collider>& f);

    // The shape placed in the world through the object's transform.
    virtual void BuildWorldShape(WorldShape& out) const = 0;

  protected:
    Collider();
    void OnCreate() override;
    // Tells the world that the shape's own values changed.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    int worldIndex_ = -1;
    uint64_t id_ = 0;
    glm::vec3 center_{0.0f};
};

}  // namespace eng
