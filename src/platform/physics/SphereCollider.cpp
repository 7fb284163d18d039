/*
 * Places a sphere in the world as a round shape whose core segment has shrunk to one point.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/assets/Registry.h"
#include "platform/physics/Placement.h"
#include "platform/physics/Shape.h"

namespace eng {

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::BuildWorldShape(WorldShape& out) const {
    const Placement p(transform(), center());
    out.kind = ShapeKind::Round;
    out.p0 = out.p1 = p.point;
    // A negative radius counts by its size. Radius 0.5 under scale (1, 3, 2) becomes 1.5.
    out.radius = std::abs(radius_) * std::max({p.scale.x, p.scale.y, p.scale.z});
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    f.Base<Collider>();
    f.Set("radius", &SphereCollider::SetRadius);
}

}  // namespace eng
