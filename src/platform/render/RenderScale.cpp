#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

float RenderScale::AutoFor(int width, int height) {
    const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
    if (pixels <= kAutoPixels) return 1.0f;
    return std::max(kMin, float(std::sqrt(kAutoPixels / pixels)));
}

float RenderScale::FullScale() const {
    return pixelRatio > kMaxPixelRatio ? std::max(kMin, kMaxPixelRatio / pixelRatio) : 1.0f;
}

float RenderScale::DynamicFloor(int width, int height) const {
    return std::max(kMin, std::min(FullScale() * 0.5f, AutoFor(width, height)));
}

bool RenderScale::Parse(const std::string& text, RenderScale& out) {
    if (text == "auto") {
        out = RenderScale{Mode::Auto, 1.0f, out.pixelRatio};
        return true;
    }
    if (text == "dynamic") {
        out = RenderScale{Mode::Dynamic, 1.0f, out.pixelRatio};
        return true;
    }
    // strtof, not from_chars: the web build's library has no float from_chars.
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !(v >= kMin && v <= 1.0f))
        return false;
    out = RenderScale{Mode::Fixed, v, out.pixelRatio};
    return true;
}

void DynamicScale::SetRange(float ceiling, float floor) {
    if (ceiling == ceiling_ && floor == floor_) return;
    ceiling_ = ceiling;
    floor_ = std::min(floor, ceiling);
    scale_ = ceiling;
    sum_ = 0.0;
    count_ = 0;
}

float DynamicScale::Report(double seconds) {
    // A frame far over the budget (a slow GPU meeting full resolution) is met at
    // once, not after a window: the filter goes and the scale drops a long step.
    if (seconds > kBudgetSeconds * kFarOver) {
        if (smoothing_) ++smoothingDrops_;
        smoothing_ = false;
        scale_ = std::max(floor_, scale_ * 0.7f);
        sum_ = 0.0;
        count_ = 0;
        return scale_;
    }
    sum_ += seconds;
    if (++count_ < kWindow) return scale_;
    const double mean = sum_ / count_;
    sum_ = 0.0;
    count_ = 0;
    if (mean > kBudgetSeconds * 1.05) {
        if (smoothing_) {
            smoothing_ = false;
            ++smoothingDrops_;
        } else {
            scale_ = std::max(floor_, scale_ * 0.85f);
        }
    } else if (mean < kBudgetSeconds * 0.7) {
        if (scale_ < ceiling_)
            scale_ = std::min(ceiling_, scale_ + 0.05f);
        else if (!smoothing_ && smoothingDrops_ < 2)
            smoothing_ = true;
    }
    return scale_;
}

}  // namespace eng
