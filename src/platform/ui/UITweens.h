#pragma once
// Tween shortcuts for UI elements: colour and fade (alpha) of labels and images,
// fill amount of images, anchored position of elements and slider values. Each
// tween's target is the component it animates, so destroying that component (or
// its object) ends the tween quietly and Tweens::Kill(&component) stops it.
#include <glm/glm.hpp>

#include "platform/tween/Tweens.h"

namespace eng {

class Image;
class Slider;
class Text;
class UIRect;

struct UITweens {
    // Colour, alpha included.
    static Tween Color(Text& text, const glm::vec4& end, float duration);
    static Tween Color(Image& image, const glm::vec4& end, float duration);
    // Alpha only; the colour's other channels stay live.
    static Tween Fade(Text& text, float endAlpha, float duration);
    static Tween Fade(Image& image, float endAlpha, float duration);
    // Fill amount of a filled image (kept within 0..1).
    static Tween FillAmount(Image& image, float end, float duration);
    // Anchored position, in canvas units.
    static Tween AnchorPos(UIRect& rect, const glm::vec2& end, float duration);
    // A slider's value (kept between its limits).
    static Tween Value(Slider& slider, float end, float duration);
};

}  // namespace eng
