#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis.
// `height` includes both ends; a height below twice the radius gives a sphere.
#include "platform/assets/FieldCodec.h"
#include "platform/physics/Collider.h"

namespace eng {

enum class CapsuleDirection { X, Y, Z };

template <>
struct EnumNames<CapsuleDirection> {
    static constexpr const char* names[] = {"X", "Y", "Z"};
};

class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection d);

    static void Describe(Fields<CapsuleCollider>& f);
    void BuildWorldShape(WorldShape& out) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace eng
