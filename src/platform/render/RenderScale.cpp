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
    count_ = 0;
    farOverRun_ = 0;
    trial_ = 0;
    hold_ = 0;
}

float DynamicScale::Report(double seconds) {
    if (seconds > kBudgetSeconds * kFarOver) {
        if (++farOverRun_ >= kFarOverRun) {
            // Every frame far over the budget: the filter goes and the scale drops
            // a long step, without waiting for the window.
            if (smoothing_) ++smoothingDrops_;
            smoothing_ = false;
            scale_ = std::max(floor_, scale_ * 0.7f);
            count_ = 0;
            farOverRun_ = 0;
            trial_ = 0;
            return scale_;
        }
    } else {
        farOverRun_ = 0;
    }
    window_[size_t(count_)] = seconds;
    if (++count_ < kEarly) return scale_;
    // A window is judged when full, or sooner when it is plainly slow.
    const auto middle = window_.begin() + count_ / 2;
    std::nth_element(window_.begin(), middle, window_.begin() + count_);
    const double median = *middle;
    if (count_ < kWindow && median <= kBudgetSeconds * kSlow) return scale_;
    count_ = 0;
    Judge(median);
    return scale_;
}

void DynamicScale::Judge(double median) {
    if (measuringFilter_) {
        // The first window after the filter went: what it cost.
        filterCost_ = std::max(0.0, smoothMedian_ - median);
        measuringFilter_ = false;
    }
    if (hold_ > 0) --hold_;
    if (trial_ > 0) {
        const bool quicker = median < ceilingMedian_ * 0.95;
        if (!quicker && trial_ == 1 && scale_ > floor_) {
            // A step saved less than the pass that scales the scene up costs:
            // the floor saves the most, so it is tried next.
            trial_ = 2;
            scale_ = floor_;
            return;
        }
        trial_ = 0;
        if (!quicker) {
            // No quicker even at the floor: back to full scale.
            scale_ = ceiling_;
            hold_ = kHoldWindows;
            return;
        }
    }
    if (median > kBudgetSeconds * 1.05) {
        if (smoothing_) {
            smoothing_ = false;
            ++smoothingDrops_;
            smoothMedian_ = median;
            measuringFilter_ = true;
        } else if (scale_ >= ceiling_) {
            if (hold_ == 0 && floor_ < ceiling_) {
                ceilingMedian_ = median;
                trial_ = 1;
                scale_ = std::max(floor_, scale_ * 0.85f);
            }
        } else {
            scale_ = std::max(floor_, scale_ * 0.85f);
        }
    } else if (median < kBudgetSeconds * 0.7) {
        if (scale_ < ceiling_)
            scale_ = std::min(ceiling_, scale_ + 0.05f);
        else if (!smoothing_ && smoothingDrops_ < 2 && median + filterCost_ < kBudgetSeconds)
            smoothing_ = true;
    }
}

}  // namespace eng
