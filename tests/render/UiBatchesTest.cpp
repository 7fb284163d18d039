#include <gtest/gtest.h>

#include "platform/render/UiBatches.h"

using namespace eng;

namespace {

// A run of `kind` over the box from (x0, y0) to (x1, y1).
UiRun Over(int kind, float x0, float y0, float x1, float y1) {
    return {kind, 0, 6, {x0, y0}, {x1, y1}};
}

TEST(UiBatchesTest, RunsOfAKindMergeOnlyPastRunsTheyDoNotOverlap) {
    struct Case {
        const char* what;
        std::vector<UiRun> runs;
        std::vector<std::vector<int>> batches;  // run indices per draw, in drawing order
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one kind", {Over(0, 0, 0, 10, 10), Over(0, 50, 50, 60, 60)}, {{0, 1}}},
        // Two labels on two boxes far apart: both boxes, then both texts.
        {"side by side",
         {Over(2, 0, 0, 100, 40), Over(1, 10, 10, 90, 30), Over(2, 200, 0, 300, 40),
          Over(1, 210, 10, 290, 30)},
         {{0, 2}, {1, 3}}},
        // A box over a text: the box may not move back past the text.
        {"stacked",
         {Over(1, 10, 10, 90, 30), Over(2, 0, 0, 100, 40), Over(1, 20, 20, 30, 30)},
         {{0}, {1}, {2}}},
        // Touching edges count as overlapping.
        {"touching",
         {Over(0, 0, 0, 10, 10), Over(1, 10, 0, 20, 10), Over(0, 20, 0, 30, 10)},
         {{0}, {1}, {2}}},
        // A run passes several batches of other kinds to reach its own.
        {"far back",
         {Over(0, 0, 0, 10, 10), Over(1, 20, 0, 30, 10), Over(2, 40, 0, 50, 10),
          Over(0, 60, 0, 70, 10)},
         {{0, 3}, {1}, {2}}},
        // Two shop cards side by side, each a box, an icon and a text on it, and a shade
        // over the whole card: the second card's box joins the first one's, not the
        // shade's, so that the rest of the card may follow it into the first card's draws.
        {"cards with shades",
         {Over(2, 0, 0, 100, 100), Over(3, 10, 50, 90, 90), Over(1, 10, 10, 90, 40),
          Over(2, 0, 0, 100, 100), Over(2, 120, 0, 220, 100), Over(3, 130, 50, 210, 90),
          Over(1, 130, 10, 210, 40), Over(2, 120, 0, 220, 100)},
         {{0, 4}, {1, 5}, {2, 6}, {3, 7}}},
        // A text between two icons of one batch: the next icon may not pass it.
        {"between a batch's runs",
         {Over(3, 0, 0, 10, 10), Over(3, 40, 0, 50, 10), Over(1, 20, 0, 30, 10),
          Over(3, 25, 5, 35, 15)},
         {{0, 1}, {2}, {3}}},
        // Of its kind, the batch under it takes it: an older one behind that may not.
        {"nearest of its kind",
         {Over(0, 0, 0, 10, 10), Over(1, 0, 0, 10, 10), Over(0, 0, 0, 10, 10),
          Over(2, 50, 50, 60, 60), Over(0, 0, 0, 10, 10)},
         {{0}, {1}, {2, 4}, {3}}},
    };
    for (const Case& c : cases) {
        const std::vector<UiBatch> batches = MergeUiRuns(c.runs);
        std::vector<std::vector<int>> got;
        for (const UiBatch& b : batches) {
            got.push_back(b.runs);
            for (int r : b.runs) EXPECT_EQ(b.kind, c.runs[size_t(r)].kind) << c.what;
        }
        EXPECT_EQ(got, c.batches) << c.what;
    }
}

// Whatever the runs, two that overlap are drawn in the order they were laid
// down, and every run is drawn once.
TEST(UiBatchesTest, OverlappingRunsKeepTheirOrder) {
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<UiRun> runs;
        const int count = 2 + next(40);
        for (int i = 0; i < count; ++i) {
            const float x = float(next(300)), y = float(next(300));
            runs.push_back(Over(next(4), x, y, x + float(1 + next(80)), y + float(1 + next(80))));
        }
        std::vector<int> drawnAt(runs.size(), -1);
        int position = 0;
        for (const UiBatch& b : MergeUiRuns(runs))
            for (int r : b.runs) {
                ASSERT_EQ(drawnAt[size_t(r)], -1) << "round " << round;
                EXPECT_EQ(b.kind, runs[size_t(r)].kind);
                drawnAt[size_t(r)] = position++;
            }
        ASSERT_EQ(position, count) << "round " << round;
        for (size_t a = 0; a < runs.size(); ++a)
            for (size_t b = a + 1; b < runs.size(); ++b) {
                const bool overlap =
                    runs[a].min.x <= runs[b].max.x && runs[b].min.x <= runs[a].max.x &&
                    runs[a].min.y <= runs[b].max.y && runs[b].min.y <= runs[a].max.y;
                if (overlap) {
                    EXPECT_LT(drawnAt[a], drawnAt[b]) << "round " << round;
                }
            }
    }
}

}  // namespace
