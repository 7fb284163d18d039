#pragma once
// Lets components declare an easing curve as a designer-set field, read by name ("InOutSine").
#include "platform/assets/FieldCodec.h"
#include "platform/tween/Ease.h"

namespace eng {

template <>
struct EnumNames<Ease> {
    static constexpr const char* const (&names)[kEaseCount] = kEaseNames;
};

}  // namespace eng
