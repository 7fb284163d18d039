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
        // The nearest batch of its kind takes it, not an older one.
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

}  // namespace
