#include "tools/BotNextLane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace sudsrun {

namespace {

// Eight lanes at once, in the compiler's own vector types: every lane does the
// same single float operations, in the same order, as the one-lane rule would.
// Where the processor has AVX2 they run eight wide, else four wide twice (a
// multiply-add never comes in: no FMA is asked for, and no sum here is of a
// product).
using F8 = float __attribute__((vector_size(32)));
using M8 = int32_t __attribute__((vector_size(32)));
constexpr int kGroup = 8;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define SUDSRUN_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define SUDSRUN_WIDE_VECTORS
#endif

#define SUDSRUN_INLINE inline __attribute__((always_inline))
// The helpers below give whole vectors, which the compiler notes would return
// differently between builds with and without AVX: they are always inlined into
// this file's one search, so no such call is ever made.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

SUDSRUN_INLINE F8 Load(const float* p) {
    F8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// a in the lanes where `take` is set, b in the others.
SUDSRUN_INLINE F8 Pick(const M8& take, const F8& a, const F8& b) {
    return (F8)(((M8)a & take) | ((M8)b & ~take));
}

SUDSRUN_INLINE F8 Abs(const F8& v) {
    return (F8)((M8)v & 0x7fffffff);
}

// The farthest a lane can move, and the lanes padded to whole vectors.
constexpr int kMargin = kMostLanes - 1;
constexpr int kWidth = (kMostLanes + kGroup - 1) / kGroup * kGroup;

// The best move's cost for every group of lanes, moves of up to `widest`
// lanes. `from` points at lane 0 of the next slice with `widest` infinite costs
// on either side of the road (and beyond it to the padded width). A fixed
// `Widest` (>= 0) lets the compiler unroll the moves and keep them in registers.
template <int Widest>
SUDSRUN_INLINE void Search(const float* from, int lanes, int widest, float* best) {
    if constexpr (Widest >= 0) widest = Widest;
    F8 steps[kMargin + 1];
    for (int d = 0; d <= widest; ++d) steps[d] = F8{} + Step(d);
    const F8 none = F8{} + std::numeric_limits<float>::max();
    for (int j = 0; j < lanes; j += kGroup, from += kGroup) {
        // Each group keeps its running best over every move, taken from the
        // leftmost as the rule has them.
        F8 b = none;
        for (int d = -widest; d < 0; ++d) {
            const F8 c = Load(from + d) + steps[-d];
            b = Pick(c < b - kTie, c, b);
        }
        {
            const F8 c = Load(from) + steps[0];
            b = Pick((c < b - kTie) | (Abs(c - b) <= kTie), c, b);
        }
        for (int d = 1; d <= widest; ++d) {
            const F8 c = Load(from + d) + steps[d];
            b = Pick(c < b - kTie, c, b);
        }
        std::memcpy(&best[j], &b, sizeof b);
    }
}

}  // namespace

SUDSRUN_WIDE_VECTORS void BestNextCosts(const float* next, int lanes, int reach, float* out) {
    const int widest = std::min(reach, lanes - 1);
    // The next slice with an infinite cost on either side, which never wins.
    float padded[kMargin + kWidth + kMargin];
    const float inf = std::numeric_limits<float>::infinity();
    std::fill(&padded[kMargin - widest], &padded[kMargin], inf);
    std::copy_n(next, lanes, &padded[kMargin]);
    std::fill(&padded[kMargin + lanes], &padded[kMargin + kWidth + widest], inf);
    const float* from = &padded[kMargin];
    float best[kWidth];
    switch (widest) {
        case 0:
            Search<0>(from, lanes, widest, best);
            break;
        case 1:
            Search<1>(from, lanes, widest, best);
            break;
        case 2:
            Search<2>(from, lanes, widest, best);
            break;
        case 3:
            Search<3>(from, lanes, widest, best);
            break;
        default:
            Search<-1>(from, lanes, widest, best);
            break;
    }
    std::copy_n(best, lanes, out);
}

bool StayingWinsOnAnEvenSlice(float level) {
    // Staying is weighed after every move to the left and wins if cheaper by
    // the tie than the cheapest of them (one lane change); no move to the right
    // is ever cheaper than staying.
    const float stay = level + Step(0);
    return stay < std::numeric_limits<float>::max() && stay < (level + Step(1)) - kTie;
}

int BestNextLane(const float* next, int lanes, int reach, int lane) {
    const int widest = std::min(reach, lanes - 1);
    float best = std::numeric_limits<float>::max();
    int arg = lane;
    for (int d = -widest; d <= widest; ++d) {
        const int to = lane + d;
        if (to < 0 || to >= lanes) continue;
        const float c = next[to] + Step(d);
        bool better = std::isless(c, best - kTie);
        if (d == 0) better = better || std::islessequal(std::abs(c - best), kTie);
        if (better) {
            best = c;
            arg = to;
        }
    }
    return arg;
}

}  // namespace sudsrun
