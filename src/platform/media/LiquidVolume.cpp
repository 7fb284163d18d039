/*
 * Registers both asset fields through their setters and derives the drawn level.
 */
#include "platform/media/LiquidVolume.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"

namespace eng {

void LiquidVolume::Describe(Fields<LiquidVolume>& f) {
    f.Set("level", &LiquidVolume::SetLevel);
    f.Set("liquidColor", &LiquidVolume::SetLiquidColor);
}

float LiquidVolume::VisibleLevel() const {
    // Clamping alone would pass NaN through; infinities also read as empty.
    return std::isfinite(level_) ? std::clamp(level_, 0.0f, 1.0f) : 0.0f;
}

}  // namespace eng
