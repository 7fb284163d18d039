#pragma once
// Position, rotation and scale of a scene object, local to its parent.
// Space: left-handed, y up, z forward, x right; angles in degrees; Euler angles
// (x, y, z) apply z first, then x, then y about fixed axes (q = qy * qx * qz).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// Quaternion from Euler angles in degrees, and back (each angle in [0, 360)).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject& gameObject() const { return *owner_; }

    // Local pose, relative to the parent.
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& e) { localRotation = EulerToQuat(e); }

    // World pose.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& e) { SetRotation(EulerToQuat(e)); }
    // Approximate world scale (exact without rotated, non-uniformly scaled parents).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const {
        return glm::inverse(rotation()) * d;
    }

    // Moves by a world-space offset.
    void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
    // Rotates by Euler angles about the local axes.
    void Rotate(const glm::vec3& eulerDegrees) {
        localRotation = localRotation * EulerToQuat(eulerDegrees);
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; keeps the world pose if worldPositionStays, otherwise the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    // Finds a descendant by a path of child names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

  private:
    friend class GameObject;
    friend class Engine;
    // Works the local matrix out again if a local field changed since; returns the
    // stamp it got when last worked out.
    uint64_t FreshLocal() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // The matrices as last worked out, so that asking again while nothing they
    // come from changed costs a comparison of the local fields up the chain. The
    // local fields are public, so the check compares their values with the ones
    // the matrix came from. A kept matrix is the one the same expression gave.
    mutable glm::mat4 local_{1.0f};
    mutable glm::vec3 localFromPosition_{0.0f};
    mutable glm::quat localFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 localFromScale_{1.0f};
    mutable uint64_t localStamp_ = 0;  // 0: not worked out yet
    mutable glm::mat4 world_{1.0f};
    // The newest local stamp up the chain, and the parents' epoch, when world_ was made.
    mutable uint64_t worldStamp_ = 0;
    mutable uint64_t worldEpoch_ = 0;
    // Each local matrix worked out takes the next stamp, so a world matrix made
    // before any local matrix of its chain changed holds a smaller one.
    static inline uint64_t lastStamp_ = 0;
    // Grows whenever any transform gets a new parent (a chain's members change).
    static inline uint64_t parentsEpoch_ = 1;
};

}  // namespace eng
