/*
 * Names the stored types, writes an entry's value as text and compares two values by type and
 * bits.
 */
#include "platform/services/StoreValue.h"

#include <cstdint>
#include <cstdio>

#include "platform/core/Compat.h"

namespace eng {

const char* StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::Int:
            return "int";
        case StoreType::Float:
            return "float";
        case StoreType::String:
            return "string";
    }
    // Reached only by a value that is none of the three enumerators.
    return "?";
}

std::string StoreEntry::ValueText() const {
    switch (Type()) {
        case StoreType::Int:
            return std::to_string(std::get<int>(value));
        case StoreType::Float: {
            char text[32];
            // Nine significant digits identify every float: 0.1f becomes "0.100000001".
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(std::get<float>(value)));
            return text;
        }
        case StoreType::String:
            return std::get<std::string>(value);
    }
    return {};
}

bool SameStoredValue(const StoreValue& a, const StoreValue& b) {
    // Int 1 and float 1 differ here. Past this line both sides hold the same type, so std::get
    // cannot throw.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return BitCast<std::uint32_t>(*fa) == BitCast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace eng
