#pragma once
// The game's stored numbers as it may use them. A damaged or hand-edited save
// can hold any int and any finite float: counters step without wrapping, and an
// amount no play can reach reads as the key's default, with one warning.
#include <string_view>

namespace StoredNumbers {

// a + b held within the range of int.
int Add(int a, int b);

// The float stored under `key`, or `fallback` when it is absent or outside
// [lo, hi] (logged once per key).
float Read(std::string_view key, float fallback, float lo, float hi);

}  // namespace StoredNumbers
