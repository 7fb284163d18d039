/*
 * Works out how far each side of the 3D pass shrinks: AutoFor from the output's size, Parse from a
 * setting's text, and DynamicScale from the mean of measured frame times.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

float RenderScale::AutoFor(int width, int height) {
    const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
    if (pixels <= kAutoPixels) return 1.0f;
    // The root shares the pixel ratio between both sides: 1080 x 1920 has four times the budget,
    // so sqrt(0.25) gives 0.5.
    return std::max(kMin, float(std::sqrt(kAutoPixels / pixels)));
}

bool RenderScale::Parse(const std::string& text, RenderScale& out) {
    if (text == "auto") {
        out = RenderScale{};
        return true;
    }
    if (text == "dynamic") {
        out = RenderScale{Mode::Dynamic, 1.0f};
        return true;
    }
    // strtof, not from_chars: the web build's library has no float from_chars.
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The negated range test also refuses NaN, which strtof can return; the end test refuses
    // trailing text such as "0.5x".
    if (text.empty() || end != text.c_str() + text.size() || !(v >= kMin && v <= 1.0f))
        return false;
    out = RenderScale{Mode::Fixed, v};
    return true;
}

void DynamicScale::SetCeiling(float ceiling) {
    if (ceiling == ceiling_) return;
    ceiling_ = ceiling;
    scale_ = ceiling;
    sum_ = 0.0;
    count_ = 0;
}

float DynamicScale::Report(double seconds) {
    sum_ += seconds;
    if (++count_ < kWindow) return scale_;
    const double mean = sum_ / count_;
    sum_ = 0.0;
    count_ = 0;
    const float floor = std::max(RenderScale::kMin, ceiling_ * 0.5f);
    // Between 0.7 and 1.05 of the budget, about 11.7 to 17.5 ms, the scale holds, which keeps it
    // from swinging.
    if (mean > kBudgetSeconds * 1.05)
        scale_ = std::max(floor, scale_ * 0.85f);
    else if (mean < kBudgetSeconds * 0.7)
        scale_ = std::min(ceiling_, scale_ + 0.05f);
    return scale_;
}

}  // namespace eng
