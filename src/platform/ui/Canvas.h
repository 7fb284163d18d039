#pragma once
// Root of a tree of UI elements. A screen-space canvas covers the screen and is
// laid out in canvas units scaled from a reference resolution; a world-space
// canvas is placed by its object's transform (its own UIRect's size gives its
// extent in the object's local units), follows that object and takes no pointer presses.
#include <glm/glm.hpp>
#include <vector>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace eng {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr const char* names[] = {"ScreenSpace", "WorldSpace"};
};

// How a world-space canvas shares the screen with the others when drawn (the drawing's
// own rule, render/LabelFit.h): a label on a thing of the track is kept small, on the
// screen, off the player and off other labels; a floating pop the same, but others do not
// keep off it; a sign printed on a board stays on its board and fades when it
// grows too big or covers the player; a hint (world or screen) shows only when no hint
// of a higher sortOrder does.
enum class CanvasFit { Label, Float, Sign, Hint };
template <>
struct EnumNames<CanvasFit> {
    static constexpr const char* names[] = {"Label", "Float", "Sign", "Hint"};
};

template <class T>
class Fields;

class Canvas : public Component {
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    // Screen space: the layout's size in canvas units on a screen of this size.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 keeps the reference width on every screen, 1 the reference height; between
    // blends the two (logarithmically, so halfway treats wider and taller alike).
    float matchWidthOrHeight = 0.0f;
    // Screen space, 0 for none: the layout never gets fewer canvas units of
    // height than this. A screen wider than referenceResolution.x : minHeight
    // (a landscape one) is scaled by its height instead, so the layout keeps its
    // size on the screen and the extra width is canvas space at the sides.
    float minHeight = 0.0f;
    // Screen space: canvas units kept clear at the top and at the bottom on screens
    // taller than 9:16 (notches, rounded corners, home bars), at most half of the
    // height beyond 9:16 each; the layout fills what is left.
    float safeMargin = 0.0f;
    // Screen space: higher sort orders draw (and take presses) on top.
    int sortOrder = 0;
    // How the drawing fits it among the others (see CanvasFit); world canvases and hints.
    CanvasFit fit = CanvasFit::Label;

    bool IsScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpace; }
    // Pixels per canvas unit on the current screen (1 for world space).
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units: from (0, 0) to the screen's size
    // in canvas units for screen space (less the safe margins); from its UIRect (or the reference
    // resolution, centred) for world space.
    Rect CanvasRect() const;
    // The whole screen in canvas units, the safe margins included (screen space;
    // world space gives CanvasRect()).
    Rect FullRect() const;
    // The nearest enclosing canvas that is not nested in another (or this one).
    Canvas* RootCanvas();
    // The active, enabled canvases not nested in another, in the order they were
    // made. Looked for again only after a component came, went or switched, or the
    // hierarchy changed: between those the list cannot change.
    static const std::vector<Canvas*>& ActiveRoots();

    static void Describe(Fields<Canvas>& f);
};

}  // namespace eng
