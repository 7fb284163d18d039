#pragma once
// Kind of a ground patch, and the kind of soap a soap column carries.
#include "platform/assets/FieldCodec.h"

enum class SoapGroundType : int { Null = 0, Size = 1, Strength = 2, Dirt = 3 };

template <>
struct eng::EnumNames<SoapGroundType> {
    static constexpr const char* names[] = {"Null", "Size", "Strength", "Dirt"};
};

inline const char* SoapGroundTypeName(SoapGroundType t) {
    int i = int(t);
    return i >= 0 && i < 4 ? eng::EnumNames<SoapGroundType>::names[i] : "?";
}
