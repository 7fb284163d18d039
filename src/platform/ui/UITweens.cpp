/*
 * Builds tweens for UI components by giving the tween engine two lambdas, one reading the current
 * value and one writing the next. The lambdas hold a plain pointer, so each call also passes that
 * pointer as the tween's target, which ties the tween to the component. Nothing is kept here: the
 * returned Tween is the caller's handle.
 */
#include "platform/ui/UITweens.h"

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace eng {

Tween UITweens::Color(Text& t, const glm::vec4& end, float duration) {
    Text* p = &t;
    return Tweens::To<glm::vec4>(
        p, [p] { return p->color; }, [p](glm::vec4 c) { p->SetColor(c); }, end, duration);
}

Tween UITweens::Color(Image& i, const glm::vec4& end, float duration) {
    Image* p = &i;
    return Tweens::To<glm::vec4>(
        p, [p] { return p->color; }, [p](glm::vec4 c) { p->SetColor(c); }, end, duration);
}

Tween UITweens::Fade(Text& t, float endAlpha, float duration) {
    Text* p = &t;
    return Tweens::To<float>(
        p, [p] { return p->alpha(); }, [p](float a) { p->SetAlpha(a); }, endAlpha, duration);
}

Tween UITweens::Fade(Image& i, float endAlpha, float duration) {
    Image* p = &i;
    return Tweens::To<float>(
        p, [p] { return p->alpha(); }, [p](float a) { p->SetAlpha(a); }, endAlpha, duration);
}

Tween UITweens::FillAmount(Image& i, float end, float duration) {
    Image* p = &i;
    return Tweens::To<float>(
        p, [p] { return p->fillAmount(); }, [p](float f) { p->SetFillAmount(f); }, end, duration);
}

// Writes the field directly, where the other shortcuts go through setters. The end value is an
// offset from the anchors' point, not a position in the parent.
Tween UITweens::AnchorPos(UIRect& r, const glm::vec2& end, float duration) {
    UIRect* p = &r;
    return Tweens::To<glm::vec2>(
        p, [p] { return p->anchoredPosition; }, [p](glm::vec2 v) { p->anchoredPosition = v; }, end,
        duration);
}

Tween UITweens::Value(Slider& s, float end, float duration) {
    Slider* p = &s;
    return Tweens::To<float>(
        p, [p] { return p->value(); }, [p](float v) { p->SetValue(v); }, end, duration);
}

}  // namespace eng
