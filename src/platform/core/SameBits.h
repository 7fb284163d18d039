#pragma once
// Whether two floats, or two glm vectors or quaternions, hold the very same bits:
// unlike ==, tells 0 from -0 and finds a NaN equal to itself, which is what a
// cache of values worked out from them needs.
#include <cstdint>
#include <cstring>

namespace eng {

inline bool SameBits(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

template <class V>
bool SameBits(const V& a, const V& b) {
    for (int i = 0; i < V::length(); ++i)
        if (!SameBits(a[i], b[i])) return false;
    return true;
}

}  // namespace eng
