#pragma once
// A sphere collider: `radius` around `center`, scaled by the largest of its
// object's world scale components.
#include "platform/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    static void Describe(Fields<SphereCollider>& f);
    void BuildWorldShape(WorldShape& out) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace eng
