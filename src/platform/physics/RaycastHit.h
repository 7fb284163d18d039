#pragma once
// What a ray cast found: the collider, its object, the point, the surface
// normal there and the distance along the ray.
#include <glm/glm.hpp>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Transform* transform = nullptr;    // the collider's transform
    Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, facing back toward the ray's origin side
    float distance = 0.0f;   // along the ray, in world units
    int triangleIndex = -1;  // mesh colliders: the triangle hit, in the mesh's numbering
};

}  // namespace eng
