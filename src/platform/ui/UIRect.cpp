/*
 * Works out where a UI element lies, anew at each call, so a changed anchor, scale or screen size
 * counts at once. Layout climbs from the element to its outermost canvas, then steps back down,
 * placing each UIRect inside its parent's rectangle. That gives canvas units, which the public
 * queries turn into pixels or world corners.
 */
#include "platform/ui/UIRect.h"

#include <cmath>
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/services/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UILayoutStep.h"

namespace eng {

namespace {

// Does not stop at the first canvas, so the outermost one wins; canvas() below returns the
// nearest.
Canvas* RootCanvasOf(const GameObject& go) {
    Canvas* root = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

// Lays the element out from its root canvas down. Elements without a UIRect on
// the way pass their parent's rectangle through.
Rect Layout(const UIRect& target, bool scaled) {
    const GameObject& go = target.gameObject();
    Canvas* root = RootCanvasOf(go);
    // The root canvas's own rectangle comes from the canvas; anchors on the same object have no
    // effect.
    if (root && &root->gameObject() == &go) return root->CanvasRect();

    std::vector<const Transform*> chain;
    // The root itself stays out of the chain because the first step already starts in its
    // rectangle. Without a canvas the chain runs to the topmost parent and starts from the screen.
    for (const Transform* t = &go.transform(); t && (!root || t != &root->transform());
         t = t->parent())
        chain.push_back(t);

    UILayoutStep step(root, scaled);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UIRect* r = (*it)->gameObject().GetComponent<UIRect>();
        if (!r) continue;
        UILayoutStep children = step;
        const Rect placed = step.Place(*r, children);
        if (r == &target) return placed;
        step = children;
    }
    return step.parent();
}

}  // namespace

void UIRect::Describe(Fields<UIRect>& f) {
    f.Add("anchorMin", &UIRect::anchorMin)
        .Add("anchorMax", &UIRect::anchorMax)
        .Add("pivot", &UIRect::pivot)
        .Add("anchoredPosition", &UIRect::anchoredPosition)
        .Add("sizeDelta", &UIRect::sizeDelta)
        .Add("bleed", &UIRect::bleed)
        .Add("wide", &UIRect::wide);
}

Canvas* UIRect::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

UIRect::Placement UIRect::Current() const {
    // sizeDelta is not part of a placement, so the same value serves wide and other screens.
    if (wide.AppliesTo(Input::ScreenSize()))
        return {wide.anchorMin, wide.anchorMax, wide.pivot, wide.anchoredPosition};
    return {anchorMin, anchorMax, pivot, anchoredPosition};
}

Rect UIRect::LocalRect(const Rect& parentRect) const {
    const Placement p = Current();
    // In a parent from 0 to 1000, anchors 0.5 and 0.5 with sizeDelta 100, pivot 0.5 and
    // anchoredPosition 20 put the pivot at 520 and the element at 470 to 570. Anchors 0 and 1 with
    // sizeDelta -40 and no offset give a size of 960, from 20 to 980.
    const glm::vec2 aMin = parentRect.min + parentRect.size() * p.anchorMin;
    const glm::vec2 aMax = parentRect.min + parentRect.size() * p.anchorMax;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPoint =
        aMin + (aMax - aMin) * p.pivot + p.anchoredPosition + glm::vec2(transform().localPosition);
    const glm::vec2 min = pivotPoint - size * p.pivot;
    return {min, min + size};
}

Rect UIRect::CanvasRect() const {
    return Layout(*this, true);
}
Rect UIRect::CanvasRectUnscaled() const {
    return Layout(*this, false);
}

Rect UIRect::ScreenRect() const {
    const Rect r = CanvasRect();
    Canvas* root = RootCanvasOf(gameObject());
    // Without a canvas the layout started from the screen's size, so the result is in pixels
    // already and needs no factor.
    if (!root || !root->IsScreenSpace()) return r;
    const float k = root->ScaleFactor();
    return {r.min * k, r.max * k};
}

std::array<glm::vec3, 4> UIRect::WorldCorners() const {
    Canvas* root = RootCanvasOf(gameObject());
    const Rect r = (root && !root->IsScreenSpace()) ? CanvasRect() : ScreenRect();
    std::array<glm::vec3, 4> c = {
        glm::vec3(r.min.x, r.min.y, 0.0f), glm::vec3(r.max.x, r.min.y, 0.0f),
        glm::vec3(r.max.x, r.max.y, 0.0f), glm::vec3(r.min.x, r.max.y, 0.0f)};
    // Canvas units become world positions through the root canvas's transform alone; rotations of
    // the elements below it are not included.
    if (root && !root->IsScreenSpace())
        for (auto& p : c) p = root->transform().TransformPoint(p);
    return c;
}

}  // namespace eng
