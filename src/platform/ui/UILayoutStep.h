#pragma once
// What a canvas hands down its tree of elements as it lays them out: the
// parent's rectangle and how the parent's frame maps into the canvas's. One
// element's rectangle steps it from the root canvas down to the element (UIRect);
// a walk over a whole tree steps each element once from its parent's.
#include <glm/glm.hpp>

#include "platform/ui/Rect.h"

namespace eng {

class Canvas;
class UIRect;

class UILayoutStep {
  public:
    // Where the root canvas's children start (no canvas: the screen's rectangle).
    // `scaled`: the transforms' scale applies (CanvasRect) or not (Size).
    UILayoutStep(const Canvas* root, bool scaled);
    // The element's rectangle in canvas units; `children` becomes where its children start.
    Rect Place(const UIRect& element, UILayoutStep& children) const;
    // The parent's rectangle in its own frame.
    const Rect& parent() const { return parent_; }

  private:
    const Canvas* root_;
    bool scaled_;
    Rect parent_;
    // v -> offset + scale * v, per axis: the parent's frame into the canvas's.
    glm::vec2 offset_{0.0f}, scale_{1.0f};
};

}  // namespace eng
