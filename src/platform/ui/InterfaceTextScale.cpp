/*
 * Holds one shared text factor, initially 1; Set turns NaN, infinities and anything below 1 into
 * 1.
 */
#include "platform/ui/InterfaceTextScale.h"

#include <cmath>

namespace eng::InterfaceTextScale {

namespace {
float& Factor() {
    static float factor = 1.0f;
    return factor;
}
}  // namespace

void Set(float factor) {
    Factor() = std::isfinite(factor) && factor > 1.0f ? factor : 1.0f;
}

float Get() {
    return Factor();
}

}  // namespace eng::InterfaceTextScale
