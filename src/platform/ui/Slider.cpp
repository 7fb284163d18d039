/*
 * Keeps a slider's value within its limits and stretches the fill element to match. Every change
 * made through the methods ends in SetValue, which settles the value and then moves the fill's
 * anchor.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/ui/UIRect.h"

namespace eng {

float Slider::value() const {
    // The limits may be given in reverse, but clamp needs them in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(value_, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    if (!std::isfinite(v)) return;
    value_ = v;
    // value() reads value_, so the raw number is stored first and then replaced by its settled
    // form.
    value_ = value();
    UpdateFill();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Reversed limits work as well: from 10 to 0, a value of 4 gives (4 - 10) / (0 - 10) = 0.6.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateFill() {
    if (UIRect* fill = fillRect.Get()) fill->anchorMax.x = normalizedValue();
}

// The limits may load after the value: settle it once every field is in.
void Slider::OnCreate() {
    SetValue(value_);
}

void Slider::Describe(Fields<Slider>& f) {
    f.Add("minValue", &Slider::minValue)
        .Add("maxValue", &Slider::maxValue)
        .Add("wholeNumbers", &Slider::wholeNumbers)
        .Add("value", &Slider::value_)
        .Add("fillRect", &Slider::fillRect);
}

}  // namespace eng
