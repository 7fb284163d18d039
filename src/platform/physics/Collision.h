#pragma once
// A collision as one side sees it: the other collider, its object and body,
// where they touch and how fast they meet.
#include <glm/glm.hpp>
#include <vector>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // unit, out of the other collider toward this one
    float separation = 0.0f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other side's collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other collider's transform
    Rigidbody* rigidbody = nullptr;    // the other side's body, or none
    // This side's velocity minus the other side's (sides without a body count as still).
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return int(contacts.size()); }
    ContactPoint GetContact(int i) const {
        return i >= 0 && i < contactCount() ? contacts[size_t(i)] : ContactPoint{};
    }
};

}  // namespace eng
