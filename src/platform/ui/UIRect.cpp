#include "platform/ui/UIRect.h"

#include <cmath>
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/services/Input.h"
#include "platform/ui/Canvas.h"

namespace eng {

namespace {

// v -> offset + scale * v, per axis: how a frame maps into its parent's.
struct Map {
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    Map Then(const Map& inner) const {
        return {offset + scale * inner.offset, scale * inner.scale};
    }
    Rect Apply(const Rect& r) const {
        const glm::vec2 a = offset + scale * r.min;
        const glm::vec2 b = offset + scale * r.max;
        return {glm::min(a, b), glm::max(a, b)};
    }
};

Canvas* RootCanvasOf(const GameObject& go) {
    Canvas* root = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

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

// Lays the element out from its root canvas down. Elements without a UIRect on
// the way pass their parent's rectangle through.
Rect Layout(const UIRect& target, bool scaled) {
    const GameObject& go = target.gameObject();
    Canvas* root = RootCanvasOf(go);
    if (root && &root->gameObject() == &go) return root->CanvasRect();

    std::vector<const Transform*> chain;
    for (const Transform* t = &go.transform(); t && (!root || t != &root->transform());
         t = t->parent())
        chain.push_back(t);

    Rect parent = root ? root->CanvasRect() : Rect{{0.0f, 0.0f}, Input::ScreenSize()};
    Map map;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UIRect* r = (*it)->gameObject().GetComponent<UIRect>();
        if (!r) continue;
        const Rect local = r->LocalRect(parent);
        const glm::vec2 pivotPoint = local.min + local.size() * r->Current().pivot;
        const glm::vec2 s = scaled ? glm::vec2((*it)->localScale) : glm::vec2(1.0f);
        map = map.Then({pivotPoint - s * pivotPoint, s});
        if (r == &target)
            return r->bleed && root ? Bleed(*root, map.Apply(local)) : map.Apply(local);
        parent = local;
    }
    return parent;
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
    if (wide.AppliesTo(Input::ScreenSize()))
        return {wide.anchorMin, wide.anchorMax, wide.pivot, wide.anchoredPosition};
    return {anchorMin, anchorMax, pivot, anchoredPosition};
}

Rect UIRect::LocalRect(const Rect& parentRect) const {
    const Placement p = Current();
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
    if (root && !root->IsScreenSpace())
        for (auto& p : c) p = root->transform().TransformPoint(p);
    return c;
}

}  // namespace eng
