// The line search's step against the rule written out one lane and one move at
// a time: the same costs bit for bit and the same lanes, on rows full of ties,
// near ties, steep costs and lanes off the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "tools/BotNextLane.h"

namespace {

using sudsrun::BestNextCosts;
using sudsrun::BestNextLane;

struct Move {
    float cost;
    int lane;
};

// Every lane weighs the moves from the leftmost to the rightmost; a move wins
// only when cheaper by more than the tie, staying also on a tie.
Move Rule(const std::vector<float>& next, int reach, int lane) {
    const int lanes = int(next.size());
    float best = std::numeric_limits<float>::max();
    int to = lane;
    for (int d = -reach; d <= reach; ++d) {
        const int i = lane + d;
        const float there =
            i >= 0 && i < lanes ? next[size_t(i)] : std::numeric_limits<float>::infinity();
        const float c = there + sudsrun::kLaneChange * float(std::abs(d));
        bool better = std::isless(c, best - sudsrun::kTie);
        if (d == 0) better = better || std::islessequal(std::abs(c - best), sudsrun::kTie);
        if (better) {
            best = c;
            to = i;
        }
    }
    return {best, to};
}

uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct RowKind {
    const char* name;
    int lanes;
    int reach;
    // One lane's cost from a random draw.
    float (*draw)(std::mt19937& rng);
};

void PrintTo(const RowKind& kind, std::ostream* os) {
    *os << kind.name;
}

float Draw(std::mt19937& rng, int n) {
    return float(std::uniform_int_distribution<int>(0, n - 1)(rng));
}

const RowKind kRows[] = {
    // Whole lane changes apart: every move ties with staying or with another move.
    {"steps of a lane change", 33, 2, [](std::mt19937& r) { return 0.3f * Draw(r, 6); }},
    {"steps of a lane change, far reach", 33, 7, [](std::mt19937& r) { return 0.3f * Draw(r, 9); }},
    // Within the tie and just outside it.
    {"near ties", 33, 3,
     [](std::mt19937& r) { return 10.0f + 0.3f * Draw(r, 3) + 0.5e-4f * Draw(r, 5); }},
    // Where a float's step is coarser than the tie.
    {"large costs", 33, 2, [](std::mt19937& r) { return 16000.0f + 400.0f * Draw(r, 3); }},
    {"rewards and obstacles", 33, 4,
     [](std::mt19937& r) {
         const float kinds[] = {0.0f, -60.0f, -150.5f, 400.0f, 800.0f, 0.3f, -0.0f};
         return kinds[size_t(Draw(r, 7))];
     }},
    {"any costs", 33, 1,
     [](std::mt19937& r) { return std::uniform_real_distribution<float>(-500.0f, 500.0f)(r); }},
    {"reach beyond the road", 33, 40, [](std::mt19937& r) { return 0.3f * Draw(r, 40); }},
    {"a narrow road", 6, 3, [](std::mt19937& r) { return 0.3f * Draw(r, 4); }},
    {"a single lane", 1, 2, [](std::mt19937& r) { return Draw(r, 3); }},
    {"a flat row", 33, 2, [](std::mt19937&) { return 12.5f; }},
};

class NextLane : public ::testing::TestWithParam<RowKind> {};

TEST_P(NextLane, MatchesTheRuleBitForBit) {
    const RowKind& kind = GetParam();
    std::mt19937 rng(7);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> next(size_t(kind.lanes)), got(size_t(kind.lanes));
    // The padded layout: infinite costs around the slice, room for every padded lane.
    std::vector<float> padded(size_t(sudsrun::kSliceMargin * 2 + sudsrun::kPaddedLanes), inf);
    std::vector<float> out(size_t{sudsrun::kPaddedLanes});
    float* from = &padded[size_t(sudsrun::kSliceMargin)];
    for (int row = 0; row < 200; ++row) {
        for (float& c : next) c = kind.draw(rng);
        BestNextCosts(next.data(), kind.lanes, kind.reach, got.data());
        std::copy(next.begin(), next.end(), from);
        std::fill(out.begin(), out.end(), -1.0e9f);
        sudsrun::BestNextCostsPadded(from, kind.lanes, kind.reach, out.data());
        for (int j = kind.lanes; j < sudsrun::kPaddedLanes; ++j)
            ASSERT_EQ(out[size_t(j)], inf) << kind.name << ": padding lane " << j;
        for (int j = 0; j < kind.lanes; ++j) {
            const Move want = Rule(next, kind.reach, j);
            ASSERT_EQ(Bits(got[size_t(j)]), Bits(want.cost))
                << kind.name << ", row " << row << ", lane " << j << ": " << got[size_t(j)]
                << " against " << want.cost;
            ASSERT_EQ(Bits(out[size_t(j)]), Bits(want.cost))
                << kind.name << ", padded, row " << row << ", lane " << j;
            ASSERT_EQ(BestNextLane(next.data(), kind.lanes, kind.reach, j), want.lane)
                << kind.name << ", row " << row << ", lane " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Content, NextLane, ::testing::ValuesIn(kRows));

TEST(NextLane, AnEvenSliceIsStayedOnWhereTheRuleStays) {
    // Where the shortcut says so, the search gives every lane its own cost and
    // lane; it declines where a lane change is lost in the float's step.
    const struct {
        float level;
        bool stays;
    } cases[] = {{0.0f, true},    {12.5f, true},
                 {-150.5f, true}, {16000.0f, true},
                 {1.0e7f, false}, {std::numeric_limits<float>::infinity(), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(sudsrun::StayingWinsOnAnEvenSlice(c.level), c.stays) << c.level;
        if (!c.stays) continue;
        const std::vector<float> next(33, c.level);
        std::vector<float> got(33);
        BestNextCosts(next.data(), 33, 3, got.data());
        for (int j = 0; j < 33; ++j) {
            EXPECT_EQ(Bits(got[size_t(j)]), Bits(c.level + sudsrun::Step(0))) << c.level;
            EXPECT_EQ(BestNextLane(next.data(), 33, 3, j), j) << c.level;
        }
    }
}

TEST(NextLane, StayingWinsATieOnlyWithTheLeft) {
    // Lane 1 can stay at 1.0 or move to 0.7 + one change (1.0) on either side.
    const std::vector<float> next{0.7f, 1.0f, 0.7f};
    EXPECT_EQ(BestNextLane(next.data(), 3, 1, 1), 1);
    // A move to the right that ties with the left one never replaces it.
    const std::vector<float> sides{0.0f, 5.0f, 0.0f};
    EXPECT_EQ(BestNextLane(sides.data(), 3, 1, 1), 0);
}

}  // namespace
