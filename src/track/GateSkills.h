#pragma once
// Which quality of the player a gate changes.
#include "platform/assets/FieldCodec.h"

enum class GateSkills : int { Strength = 0, Size = 1 };

template <>
struct eng::EnumNames<GateSkills> {
    static constexpr const char* names[] = {"Strength", "Size"};
};
