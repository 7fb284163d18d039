/*
 * Lets animation colour keys set an image's colour, and gives the loader its fields and a clamped
 * fill amount.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/media/Animation.h"

namespace eng {

namespace {
// Authored colour keys on a UI object colour its image.
const bool kColorKeys = (Animation::AddColorWriter([](GameObject& go, const glm::vec4& c) {
                             Image* widget = go.GetComponent<Image>();
                             if (!widget) return false;
                             widget->color = c;
                             return true;
                         }),
                         true);
}  // namespace

void Image::SetFillAmount(float value) {
    // The finite test is needed because clamp passes NaN through; infinities are ignored too, not
    // clamped.
    if (std::isfinite(value)) fillAmount_ = std::clamp(value, 0.0f, 1.0f);
}

// fillAmount is bound through its setter, so loaded values are clamped like those set from code.
void Image::Describe(Fields<Image>& f) {
    f.Add("color", &Image::color)
        .Add("sprite", &Image::sprite)
        .Add("type", &Image::type)
        .Add("fillMethod", &Image::fillMethod)
        .Set("fillAmount", &Image::SetFillAmount)
        .Add("raycastTarget", &Image::raycastTarget);
}

}  // namespace eng
