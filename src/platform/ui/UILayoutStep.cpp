#include "platform/ui/UILayoutStep.h"

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/services/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace eng {

namespace {

// Takes each edge of `r` that lies on the safe area's edge out to the screen's.
Rect Bleed(const Canvas& root, Rect r) {
    constexpr float kOnEdge = 0.5f;  // canvas units
    const Rect safe = root.CanvasRect();
    const Rect full = root.FullRect();
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(r.min[axis] - safe.min[axis]) < kOnEdge) r.min[axis] = full.min[axis];
        if (std::abs(r.max[axis] - safe.max[axis]) < kOnEdge) r.max[axis] = full.max[axis];
    }
    return r;
}

}  // namespace

UILayoutStep::UILayoutStep(const Canvas* root, bool scaled)
    : root_(root),
      scaled_(scaled),
      parent_(root ? root->CanvasRect() : Rect{{0.0f, 0.0f}, Input::ScreenSize()}) {}

Rect UILayoutStep::Place(const UIRect& element, UILayoutStep& children) const {
    const Rect local = element.LocalRect(parent_);
    const glm::vec2 pivotPoint = local.min + local.size() * element.Current().pivot;
    const glm::vec2 s = scaled_ ? glm::vec2(element.transform().localScale) : glm::vec2(1.0f);
    // This element's frame into the canvas's: the parent's after the scale about the pivot.
    const glm::vec2 innerOffset = pivotPoint - s * pivotPoint;
    children.root_ = root_;
    children.scaled_ = scaled_;
    children.parent_ = local;
    children.offset_ = offset_ + scale_ * innerOffset;
    children.scale_ = scale_ * s;
    const glm::vec2 a = children.offset_ + children.scale_ * local.min;
    const glm::vec2 b = children.offset_ + children.scale_ * local.max;
    const Rect placed{glm::min(a, b), glm::max(a, b)};
    return element.bleed && root_ ? Bleed(*root_, placed) : placed;
}

}  // namespace eng
