#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"

namespace eng {

void Image::SetFillAmount(float value) {
    if (std::isfinite(value)) fillAmount_ = std::clamp(value, 0.0f, 1.0f);
}

void Image::Describe(Fields<Image>& f) {
    f.Add("color", &Image::color)
        .Add("sprite", &Image::sprite)
        .Add("type", &Image::type)
        .Add("fillMethod", &Image::fillMethod)
        .Set("fillAmount", &Image::SetFillAmount)
        .Add("raycastTarget", &Image::raycastTarget);
}

}  // namespace eng
