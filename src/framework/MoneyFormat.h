#pragma once
// The game's money texts, shared by the game manager's ReturnMoneyText and the
// money labels of the user interface (SetMoney, SetValue). Single-precision
// values, strict thresholds, rounding fixed-point formats with a '.' separator.
#include <string>

namespace MoneyFormat {

// Fixed point with 0, 1 or 2 decimals for "F0", "F1", "F2" (any "Fn" up to 9).
std::string Fixed(float value, const std::string& format);
// Compact text without a sign: "1.5K", "2.35M", "999" (what SetMoney shows).
std::string Compact(float money);
// The compact text after "$" (what SetValue shows).
std::string CompactDollar(float value);
// "$" then T/B/M/K in `format`, or the truncated whole number (ReturnMoneyText).
std::string Suffixed(float money, const std::string& format);

}  // namespace MoneyFormat
