/*
 * Keeps saved numbers usable: sums stop at the limits of int, and floats outside the caller's
 * range give way to a fallback.
 */
#include "framework/StoredNumbers.h"

#include <climits>
#include <cstdio>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/StorePrefs.h"

namespace StoredNumbers {

int Add(int a, int b) {
    // Widened first because int overflow is undefined; INT_MAX plus 1 comes back as INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

float Read(std::string_view key, float fallback, float lo, float hi) {
    const float value = eng::Prefs::GetFloat(key, fallback);
    // NaN fails both comparisons and so also takes the fallback.
    if (value >= lo && value <= hi) return value;
    // The transparent comparator lets find take the string_view without building a string.
    static std::set<std::string, std::less<>> warned;
    if (warned.find(key) == warned.end()) {
        warned.emplace(key);
        char range[96];
        std::snprintf(range, sizeof range, "%.9g is outside %g..%g; using %g", double(value),
                      double(lo), double(hi), double(fallback));
        eng::Log::Warning("stored " + std::string(key) + " " + range);
    }
    return fallback;
}

}  // namespace StoredNumbers
