#pragma once
// One stored value of the persistent key-value store (an int, a float or a
// string) and the key/value pair the store lists for state dumps.
#include <string>
#include <variant>

namespace eng {

// The order matches StoreValue's alternatives.
enum class StoreType { Int = 0, Float = 1, String = 2 };

using StoreValue = std::variant<int, float, std::string>;

inline StoreType TypeOf(const StoreValue& value) {
    return static_cast<StoreType>(value.index());
}

// The name written in the file's `type` column: "int", "float" or "string".
const char* StoreTypeName(StoreType type);

struct StoreEntry {
    std::string key;
    StoreValue value;

    StoreType Type() const { return TypeOf(value); }
    // The value as text (floats with enough digits to read back the same float).
    std::string ValueText() const;
};

// Same type and same bits (so a NaN equals itself and -0 differs from 0).
bool SameStoredValue(const StoreValue& a, const StoreValue& b);

}  // namespace eng
