/*
 * Builds a world-space capsule as a segment p0-p1 with a radius around it, from values whose
 * setters each report through ShapeChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/assets/Registry.h"
#include "platform/physics/Placement.h"
#include "platform/physics/Shape.h"

namespace eng {

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection d) {
    direction_ = d;
    ShapeChanged();
}

void CapsuleCollider::BuildWorldShape(WorldShape& out) const {
    const Placement p(transform(), center());
    const int k = std::clamp(int(direction_), 0, 2);
    // The two axes across the capsule: Y (k = 1) gives i = 2 and j = 0.
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    out.kind = ShapeKind::Round;
    // The larger cross scale is used, since the section stays round even under uneven scaling.
    out.radius = std::abs(radius_) * std::max(p.scale[i], p.scale[j]);
    // Height 2 and radius 0.5 at scale 1 leave 0.5 on either side of the centre.
    const float core = std::max(0.0f, std::abs(height_) * p.scale[k] * 0.5f - out.radius);
    const glm::vec3 axis = p.rotation[k];
    out.p0 = p.point - axis * core;
    out.p1 = p.point + axis * core;
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f.Base<Collider>();
    f.Set("radius", &CapsuleCollider::SetRadius);
    f.Set("height", &CapsuleCollider::SetHeight);
    f.Set("direction", &CapsuleCollider::SetDirection);
}

}  // namespace eng
