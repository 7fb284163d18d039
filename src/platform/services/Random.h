#pragma once
// Random numbers for the game: seeded (deterministic) in headless runs and tests,
// from the operating system's entropy otherwise.
#include <cstdint>

namespace eng {

class Random {
  public:
    static void Seed(uint32_t seed);
    static void SeedFromEntropy();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
};

}  // namespace eng
