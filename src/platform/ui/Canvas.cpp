/*
 * Works out how large a canvas unit is on the current screen, which rectangle the layout gets, and
 * which canvases are roots. Both rectangles divide the screen size by ScaleFactor, so a change to
 * the scale rule resizes every screen-space layout. World-space canvases skip the scaling and take
 * their extent from their UIRect or the reference resolution.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/services/Input.h"
#include "platform/ui/UIRect.h"

namespace eng {

void Canvas::Describe(Fields<Canvas>& f) {
    f.Add("renderMode", &Canvas::renderMode)
        .Add("referenceResolution", &Canvas::referenceResolution)
        .Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Add("minHeight", &Canvas::minHeight)
        .Add("sortOrder", &Canvas::sortOrder)
        .Add("safeMargin", &Canvas::safeMargin)
        .Add("fit", &Canvas::fit);
}

float Canvas::ScaleFactor() const {
    if (!IsScreenSpace()) return 1.0f;
    const glm::vec2 screen = Input::ScreenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // Blends the two ratios as powers of two: with ratios 2 (width) and 1 (height) and a match of
    // 0.5, the scale is 2^0.5, about 1.41.
    const float scale = std::exp2(logW + (logH - logW) * match);
    // Compared without dividing, so a screen of exactly the limiting shape keeps
    // the scale above to the last bit.
    if (minHeight > 0.0f && screen.x * minHeight > screen.y * referenceResolution.x)
        return std::min(scale, screen.y / minHeight);
    return scale;
}

Rect Canvas::FullRect() const {
    if (!IsScreenSpace()) return CanvasRect();
    return {{0.0f, 0.0f}, Input::ScreenSize() / ScaleFactor()};
}

Rect Canvas::CanvasRect() const {
    if (IsScreenSpace()) {
        const glm::vec2 size = Input::ScreenSize() / ScaleFactor();
        // On a 1080 x 2400 unit screen 480 units lie beyond 9:16, so each inset is at most 240; a
        // safeMargin of 100 leaves y from 100 to 2300.
        const float beyond = size.y - size.x * 16.0f / 9.0f;
        const float inset =
            safeMargin > 0.0f && beyond > 0.0f ? std::min(safeMargin, beyond * 0.5f) : 0.0f;
        return {{0.0f, inset}, {size.x, size.y - inset}};
    }
    glm::vec2 size = referenceResolution;
    glm::vec2 pivot{0.5f, 0.5f};
    if (const UIRect* r = GetComponent<UIRect>()) {
        size = r->sizeDelta;
        pivot = r->Current().pivot;
    }
    // Places the pivot at the origin: size 200 x 100 with a centred pivot spans (-100, -50) to
    // (100, 50).
    return {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Climbs to the very top instead of stopping at the first canvas, so the outermost one wins.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

const std::vector<Canvas*>& Canvas::ActiveRoots() {
    static std::vector<Canvas*> roots;
    static uint64_t hierarchy = 0, switches = 0;
    // Forces the first search even if both epochs still equal their initial 0.
    static bool found = false;
    if (!found || hierarchy != GameObject::HierarchyEpoch() ||
        switches != Component::SwitchEpoch()) {
        roots.clear();
        for (Canvas* c : Engine::Get().FindAllActive<Canvas>())
            if (c->RootCanvas() == c) roots.push_back(c);
        hierarchy = GameObject::HierarchyEpoch();
        switches = Component::SwitchEpoch();
        found = true;
    }
    return roots;
}

}  // namespace eng
