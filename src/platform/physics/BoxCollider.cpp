/*
 * Turns the box's edge lengths into a world-space oriented box, and reports a new size through
 * ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/assets/Registry.h"
#include "platform/physics/Placement.h"
#include "platform/physics/Shape.h"

namespace eng {

void BoxCollider::SetSize(const glm::vec3& s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::BuildWorldShape(WorldShape& out) const {
    const Placement p(transform(), center());
    out.kind = ShapeKind::Box;
    out.center = p.point;
    out.axes = p.rotation;
    // A negative size counts by its absolute value: (2, -4, 1) at scale 1 gives half extents (1,
    // 2, 0.5).
    out.half = glm::abs(size_) * p.scale * 0.5f;
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f.Base<Collider>();
    f.Set("size", &BoxCollider::SetSize);
}

}  // namespace eng
