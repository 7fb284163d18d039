/*
 * Draws every number from one shared generator, so the same seed and the same order of calls give
 * the same results.
 */
#include "platform/services/Random.h"

#include <random>

namespace eng {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::Seed(uint32_t seed) {
    Gen().seed(seed);
}
void Random::SeedFromEntropy() {
    Gen().seed(std::random_device{}());
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping instead of std::uniform_int_distribution keeps runs identical
    // across standard libraries.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Range(3, 7) has a span of 4; a draw of 10 leaves 2 and gives 5.
    return int(int64_t(minInclusive) + int64_t(uint64_t(Gen()()) % span));
}

float Random::Value() {
    // The top 24 bits fit a float exactly.
    return float(Gen()() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace eng
