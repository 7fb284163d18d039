#pragma once
// Anchored layout of a UI element inside its parent's rectangle. Anchors are
// fractions of the parent's rectangle; where both anchors of an axis coincide the
// element has the size `sizeDelta` there, otherwise it spans the anchors plus
// `sizeDelta`. The pivot (a fraction of the element) sits at the anchors' point
// plus `anchoredPosition`, plus the transform's local x and y (so movement tweens
// on the transform move UI too); on a wide screen `wide` may place it anew. The
// transform's local x and y scale scale the element and its children about the
// pivot; rotation is left to the renderer.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/WidePlacement.h"

namespace eng {

class Canvas;
template <class T>
class Fields;

class UIRect : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    // For backgrounds and dim overlays: where the element's rectangle reaches an
    // edge of its screen-space canvas's safe area, it goes on to the screen's edge
    // (drawn and taking presses there too). Its children are laid out in the
    // rectangle without the bleed.
    bool bleed = false;
    // Its placement on wide screens (none unless its fromAspect is set).
    WidePlacement wide;

    // The anchors, pivot and anchored position in force: the fields above, or
    // those of `wide` while the screen is wide enough for it.
    struct Placement {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    Placement Current() const;
    // The canvas that lays this element out (nearest in its parents or itself), or null.
    Canvas* canvas() const;
    // This element's rectangle in its parent's (unscaled) frame, for a parent rectangle.
    Rect LocalRect(const Rect& parentRect) const;
    // The rectangle in canvas units after every parent's layout and scale.
    Rect CanvasRect() const;
    // The rectangle in pixels, origin at the bottom left (screen-space canvases;
    // for world space, the canvas-unit rectangle).
    Rect ScreenRect() const;
    // The four corners in world space (world-space canvases; screen-space ones give
    // pixels with z = 0), counter-clockwise from the bottom left.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Size in canvas units before scaling.
    glm::vec2 Size() const { return CanvasRectUnscaled().size(); }

    static void Describe(Fields<UIRect>& f);

  private:
    Rect CanvasRectUnscaled() const;
};

}  // namespace eng
