#include "framework/MoneyFormat.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Gcc12Quirks.h"
#include "platform/core/Log.h"

namespace MoneyFormat {

namespace {

// Decimals of an "Fn" format, or -1 for any other format.
int Decimals(const std::string& format) {
    if (format.size() == 2 && (format[0] == 'F' || format[0] == 'f') && format[1] >= '0' &&
        format[1] <= '9')
        return format[1] - '0';
    return -1;
}

// Rounds half away from zero on the float's exact value. Scaling a float by up
// to 10^9 is exact in a long double, so ties are found exactly.
// The money texts below trip a GCC 12 false positive (see Gcc12Quirks.h).
SUDSRUN_GCC12_FALSE_POSITIVE_BEGIN
std::string FixedDigits(float value, int decimals) {
    long double scale = 1.0L;
    for (int i = 0; i < decimals; ++i) scale *= 10.0L;
    const long double scaled = std::round(static_cast<long double>(value) * scale);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.0Lf", std::fabs(scaled));
    std::string digits = buffer;
    if (decimals > 0) {
        if (int(digits.size()) <= decimals)
            digits.insert(0, size_t(decimals + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - size_t(decimals), ".");
    }
    return (scaled < 0 ? "-" : "") + digits;
}

}  // namespace

std::string Fixed(float value, const std::string& format) {
    const int decimals = Decimals(format);
    if (decimals < 0) {
        eng::Log::Error("Unsupported number format \"" + format + "\"");
        return {};
    }
    return FixedDigits(value, decimals);
}

std::string Compact(float money) {
    if (money > 999999.0f) return FixedDigits(money / 1000000.0f, 2) + "M";
    if (money > 999.0f) return FixedDigits(money / 1000.0f, 1) + "K";
    return FixedDigits(money, 0);
}

std::string CompactDollar(float value) {
    return "$" + Compact(value);
}

std::string Suffixed(float money, const std::string& format) {
    if (money > 1e12f) return "$" + Fixed(money / 1e12f, format) + "T";
    if (money > 1e9f) return "$" + Fixed(money / 1e9f, format) + "B";
    if (money > 999999.0f) return "$" + Fixed(money / 1000000.0f, format) + "M";
    if (money > 999.0f) return "$" + Fixed(money / 1000.0f, format) + "K";
    const double whole = std::trunc(double(money));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole == 0.0 ? 0.0 : whole);
    return "$" + std::string(buffer);
}

SUDSRUN_GCC12_FALSE_POSITIVE_END

}  // namespace MoneyFormat
