#pragma once
// A rigid body: moves its object (and the colliders on it and its children) by
// its velocity every fixed step, unless kinematic, in which case code moves it.
// Constraints lock world axes against that motion and against being pushed out
// of other colliders; code that sets the transform is never blocked.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"

namespace eng {

template <class T>
class Fields;

// Bit flags, combinable with | (FreezePosition is all three position bits,
// FreezeRotation all three rotation bits).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~uint32_t(a) & uint32_t(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (uint32_t(set) & uint32_t(flags)) != 0;
}

// Read as an integer of the bits, a name ("FreezeRotation") or a list of names.
template <>
struct FieldCodec<RigidbodyConstraints, void> {
    static bool Read(const Json& v, RigidbodyConstraints& out, LoadContext& ctx);
};

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // World units per second.
    glm::vec3 velocity{0.0f};
    // Degrees per second about world axes.
    glm::vec3 angularVelocity{0.0f};
    bool isKinematic = false;
    // Off unless asked for: the game's motion is all set by code.
    bool useGravity = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    glm::vec3 position() const;
    // Moves the body's object to a world position at once.
    void MovePosition(const glm::vec3& worldPosition);

    // 1 on axes that physics may move, 0 on frozen ones.
    glm::vec3 PositionMask() const;
    glm::vec3 RotationMask() const;

    static void Describe(Fields<Rigidbody>& f);

  protected:
    void OnCreate() override;

  private:
    friend class PhysicsWorld;
    bool registered_ = false;
};

}  // namespace eng
