// How the world's labels share the screen: capped in size, kept inside the edges, off the
// player, off nearer labels and off signs, signs fading on their boards (and under a label
// with no room off them), one hint at a time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/LabelFit.h"

using namespace eng;

namespace {

// In pixels, with y growing upwards: the cases below treat y = -10 as off the bottom.
const glm::vec2 kScreen(540.0f, 960.0f);

// Round rules, so that the cases read: a cap of 200 x 80, a margin of 10.
LabelFitRules Rules() {
    LabelFitRules r;
    r.maxSize = {200.0f, 80.0f};
    r.margin = 10.0f;
    // Heights in pixels between which a sign goes from opaque to gone; halfway, at 150, its alpha
    // is 0.5.
    r.signFadeStart = 100.0f;
    r.signFadeEnd = 200.0f;
    r.maxShift = 2.5f;
    return r;
}

// Takes the lower left corner and the size, while Rect holds two corners.
Rect Box(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y + h}};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap and a label may be
// pushed flush against its neighbour.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The slack of 1e-3 absorbs float rounding when a box has been pushed exactly onto the margin.
bool Inside(const Rect& r, float margin) {
    return r.min.x >= margin - 1e-3f && r.min.y >= margin - 1e-3f &&
           r.max.x <= kScreen.x - margin + 1e-3f && r.max.y <= kScreen.y - margin + 1e-3f;
}

// A smaller depth is nearer to the camera. The priority matters to the hint cases alone, so it
// comes last and defaults to 0.
LabelOnScreen Label(Rect box, float depth = 10.0f, CanvasFit fit = CanvasFit::Label,
                    int priority = 0) {
    LabelOnScreen l;
    l.box = box;
    l.depth = depth;
    l.fit = fit;
    l.priority = priority;
    return l;
}

// The placement's box is where its own box lands under its scale and offset.
Rect Applied(const LabelOnScreen& l, const LabelPlacement& p) {
    // The scale works about the box's own centre and the offset comes after it, so the offset is
    // how far the centre moves. Box(300, 500, 400, 160) at scale 0.5 spans x 400 to 600; an offset
    // of -70 brings it to 330 to 530.
    const glm::vec2 c = l.box.center();
    return {c + (l.box.min - c) * p.scale + p.offset, c + (l.box.max - c) * p.scale + p.offset};
}

// The scale is the smaller of the two ratios to the cap, and at most 1: 400 x 400 gives
// min(200/400, 80/400) = 0.2, while 100 x 40 stays at 1 though it could double. The cap comes
// before the push inwards, so a label moves only as far as its shrunken box needs. The box centred
// at x = 530 is pulled in, but the one centred at 580, past the 540 edge, is hidden.
TEST(LabelFitTest, OneLabelIsCappedAndKeptOnTheScreen) {
    struct Case {
        std::string name;
        Rect box;
        float scale;       // expected
        bool shown;        // expected
        glm::vec2 centre;  // expected, when shown
    };
    const Case cases[] = {
        {"small in the middle stays", Box(200, 400, 100, 40), 1.0f, true, {250, 420}},
        {"too tall is capped at 80 high", Box(70, 300, 400, 400), 0.2f, true, {270, 500}},
        {"too wide is capped at 200 wide", Box(20, 400, 500, 50), 0.4f, true, {270, 425}},
        {"off the left edge comes in", Box(-40, 400, 100, 40), 1.0f, true, {60, 420}},
        {"off the right edge comes in", Box(480, 400, 100, 40), 1.0f, true, {480, 420}},
        {"off the bottom comes in", Box(200, -10, 100, 40), 1.0f, true, {250, 30}},
        {"off the top comes in", Box(200, 930, 100, 40), 1.0f, true, {250, 930}},
        {"capped and off an edge", Box(300, 500, 400, 160), 0.5f, true, {430, 580}},
        {"its thing beyond the edge: not drawn", Box(530, 400, 100, 40), 1.0f, false, {}},
        {"nothing drawn: nothing shown", Box(200, 400, 0, 0), 1.0f, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LabelOnScreen> labels = {Label(c.box)};
        const std::vector<LabelPlacement> out = FitLabels(labels, kScreen, nullptr, Rules());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].alpha > 0.0f, c.shown);
        // Alpha 0 is how a label is hidden; its scale and box are then not checked.
        if (!c.shown) continue;
        EXPECT_NEAR(out[0].scale, c.scale, 1e-4f);
        EXPECT_NEAR(out[0].box.center().x, c.centre.x, 1e-3f);
        EXPECT_NEAR(out[0].box.center().y, c.centre.y, 1e-3f);
        EXPECT_LE(out[0].box.width(), 200.0f + 1e-3f);
        EXPECT_LE(out[0].box.height(), 80.0f + 1e-3f);
        EXPECT_TRUE(Inside(out[0].box, 10.0f));
        // A placement gives both the box and the scale with offset that lead to it, and the two
        // must agree.
        const Rect applied = Applied(labels[0], out[0]);
        EXPECT_NEAR(applied.min.x, out[0].box.min.x, 1e-3f);
        EXPECT_NEAR(applied.max.y, out[0].box.max.y, 1e-3f);
    }
}

// `shown` and `unmoved` follow the order of the input labels, not their depth. For a label that is
// not shown, `unmoved` is ignored.
TEST(LabelFitTest, LabelsKeepApartNearestFirstAndOffThePlayer) {
    const Rect player = Box(220, 200, 100, 160);
    struct Case {
        std::string name;
        std::vector<LabelOnScreen> labels;
        std::optional<Rect> player;
        std::vector<bool> shown;    // expected
        std::vector<bool> unmoved;  // expected
    };
    // In the crowded case, five 200 x 60 labels stack at steps of 60 up and down, since a step
    // sideways past 150 or 350 would cross the margin; the sixth would have to move 180 and is
    // hidden. The pop, though nearest, is the one that gives way to them. With the 180 high sign,
    // the label would need to move 110 to get clear, so it stays. That sign alone would still have
    // alpha 0.2, so it is the label that hides it; the 250 high sign is gone by its size already.
    const Case cases[] = {
        {"two apart stay where they are",
         {Label(Box(50, 500, 100, 40)), Label(Box(300, 500, 100, 40))},
         std::nullopt,
         {true, true},
         {true, true}},
        {"the farther of two overlapping moves, the nearer stays",
         {Label(Box(200, 500, 120, 40), 20.0f), Label(Box(210, 510, 120, 40), 10.0f)},
         std::nullopt,
         {true, true},
         {false, true}},
        {"one with no room within its reach waits hidden",
         {Label(Box(10, 10, 520, 940), 1.0f, CanvasFit::Float), Label(Box(150, 450, 200, 60), 5.0f),
          Label(Box(150, 450, 200, 60), 9.0f), Label(Box(150, 450, 200, 60), 9.5f),
          Label(Box(150, 450, 200, 60), 9.7f), Label(Box(150, 450, 200, 60), 9.8f),
          Label(Box(150, 450, 200, 60), 9.9f)},
         std::nullopt,
         {true, true, true, true, true, true, false},
         {false, true, false, false, false, false, true}},
        {"a label over the player moves off it",
         {Label(Box(200, 300, 140, 40))},
         player,
         {true},
         {false}},
        {"a pop over the player moves off it",
         {Label(Box(200, 300, 140, 40), 10.0f, CanvasFit::Float)},
         player,
         {true},
         {false}},
        {"a pop over a label moves off it, the label stays",
         {Label(Box(100, 600, 160, 40), 10.0f, CanvasFit::Float),
          Label(Box(120, 610, 160, 40), 30.0f)},
         std::nullopt,
         {true, true},
         {false, true}},
        {"pops may overlap each other",
         {Label(Box(100, 600, 120, 40), 10.0f, CanvasFit::Float),
          Label(Box(110, 610, 120, 40), 11.0f, CanvasFit::Float)},
         std::nullopt,
         {true, true},
         {true, true}},
        {"a sign over the player is not drawn",
         {Label(Box(200, 300, 140, 40), 10.0f, CanvasFit::Sign)},
         player,
         {false},
         {true}},
        {"a label beside the player stays", {Label(Box(20, 300, 140, 40))}, player, {true}, {true}},
        {"a label over a sign moves off it, the sign stays",
         {Label(Box(200, 500, 120, 40), 10.0f),
          Label(Box(150, 480, 240, 60), 5.0f, CanvasFit::Sign)},
         std::nullopt,
         {true, true},
         {false, true}},
        {"a label with no room off a sign stays, the sign fades under it",
         {Label(Box(200, 370, 100, 40), 10.0f),
          Label(Box(-100, 300, 740, 180), 5.0f, CanvasFit::Sign)},
         std::nullopt,
         {true, false},
         {true, true}},
        {"a label stays over a sign too large to show",
         {Label(Box(200, 370, 100, 40), 10.0f),
          Label(Box(-100, 300, 740, 250), 5.0f, CanvasFit::Sign)},
         std::nullopt,
         {true, false},
         {true, true}},
        {"a pop may cross a sign",
         {Label(Box(200, 500, 120, 40), 10.0f, CanvasFit::Float),
          Label(Box(150, 480, 240, 60), 5.0f, CanvasFit::Sign)},
         std::nullopt,
         {true, true},
         {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's box is passed as a pointer into the case, null when there is no player to
        // keep off.
        const std::vector<LabelPlacement> out =
            FitLabels(c.labels, kScreen, c.player ? &*c.player : nullptr, Rules());
        ASSERT_EQ(out.size(), c.labels.size());
        for (size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE("label " + std::to_string(i));
            EXPECT_EQ(out[i].alpha > 0.0f, c.shown[i]);
            if (!c.shown[i]) continue;
            // Judged by the offset alone, so a label that the cap shrinks about its centre still
            // counts as unmoved.
            const bool unmoved = glm::length(out[i].offset) < 1e-3f;
            EXPECT_EQ(unmoved, c.unmoved[i]);
            EXPECT_TRUE(Inside(out[i].box, 10.0f));
            // Signs are left out because they never move: one over the player is hidden instead,
            // which `shown` checks.
            if (c.player && c.labels[i].fit != CanvasFit::Sign) {
                EXPECT_FALSE(Overlap(out[i].box, *c.player));
            }
            // No two shown labels overlap, but for two pops; a sign overlaps no label.
            for (size_t j = 0; j < i; ++j) {
                const CanvasFit a = c.labels[i].fit, b = c.labels[j].fit;
                const bool bothPops = a == CanvasFit::Float && b == CanvasFit::Float;
                const bool signAndLabel = (a == CanvasFit::Sign && b == CanvasFit::Label) ||
                                          (a == CanvasFit::Label && b == CanvasFit::Sign);
                const bool signAndOther = a == CanvasFit::Sign || b == CanvasFit::Sign;
                // This leaves label with label, label with pop and label with sign to be checked.
                // Two pops, two signs, or a pop and a sign may cross. As j stays below i, a pair
                // is compared once.
                if (out[j].alpha > 0.0f && !bothPops && (signAndLabel || !signAndOther)) {
                    EXPECT_FALSE(Overlap(out[i].box, out[j].box)) << "with label " << j;
                }
            }
        }
    }
}

// The fade is linear between the two heights and clamped outside them: 150 gives (200 - 150) /
// (200 - 100) = 0.5. The box is 800 wide, beyond both the cap and the screen, yet its scale stays
// 1 and its offset 0, because a sign belongs to its board.
TEST(LabelFitTest, ASignFadesAsItGrowsAndNeverMoves) {
    struct Case {
        float height;
        float alpha;
    };
    for (const Case& c :
         {Case{60, 1.0f}, Case{100, 1.0f}, Case{150, 0.5f}, Case{200, 0.0f}, Case{400, 0.0f}}) {
        SCOPED_TRACE(c.height);
        const std::vector<LabelOnScreen> labels = {
            Label(Box(-100, 300, 800, c.height), 10.0f, CanvasFit::Sign)};
        const LabelPlacement p = FitLabels(labels, kScreen, nullptr, Rules())[0];
        EXPECT_NEAR(p.alpha, c.alpha, 1e-4f);
        EXPECT_EQ(p.scale, 1.0f);
        EXPECT_EQ(p.offset, glm::vec2(0.0f));
    }
}

TEST(LabelFitTest, OneHintAtATime) {
    struct Case {
        std::vector<int> priorities;
        int shown;
    };
    // ShownHint gives the index of the highest priority, the first one on a tie, and -1 for an
    // empty list: {0, 5, 5, 1} gives 1.
    for (const Case& c : {Case{{}, -1}, Case{{0}, 0}, Case{{0, 10}, 1}, Case{{10, 0}, 0},
                          Case{{3, 3}, 0}, Case{{0, 5, 5, 1}, 1}}) {
        EXPECT_EQ(ShownHint(c.priorities), c.shown);
    }
    // Two world hints drawn at once: the higher shows, the other does not, and the one
    // shown stays off the player and on the screen.
    const Rect player = Box(220, 200, 100, 160);
    // The hint with the lower priority is the nearer one, 8 against 20, so this also shows that
    // priority outranks depth among hints.
    const std::vector<LabelOnScreen> labels = {
        Label(Box(200, 330, 160, 50), 8.0f, CanvasFit::Hint, 0),
        Label(Box(180, 600, 200, 60), 20.0f, CanvasFit::Hint, 10)};
    const std::vector<LabelPlacement> out = FitLabels(labels, kScreen, &player, Rules());
    EXPECT_EQ(out[0].alpha, 0.0f);
    EXPECT_GT(out[1].alpha, 0.0f);
    EXPECT_FALSE(Overlap(out[1].box, player));
}

// The box lies wholly inside the hazard, x 100 to 300 and y 600 to 660 within 0 to 300 and 580 to
// 700, so it must move to get clear. The same box is placed as a hint and as a label, so only the
// kind can make the difference.
TEST(LabelFitTest, AHintKeepsClearOfHazardsALabelNeedNot) {
    const std::vector<Rect> hazards = {Box(0, 580, 300, 120)};
    for (CanvasFit fit : {CanvasFit::Hint, CanvasFit::Label}) {
        const std::vector<LabelOnScreen> labels = {Label(Box(100, 600, 200, 60), 10.0f, fit)};
        const LabelPlacement p = FitLabels(labels, kScreen, nullptr, Rules(), hazards)[0];
        EXPECT_GT(p.alpha, 0.0f);
        // One check for both kinds: the hint must have left the hazard, and the label must still
        // be on it, as nothing else pushes it away.
        EXPECT_EQ(Overlap(p.box, hazards[0]), fit == CanvasFit::Label);
        EXPECT_TRUE(Inside(p.box, 10.0f));
    }
}

TEST(LabelFitTest, RulesFollowTheScreen) {
    // The caps are the interface's: twice the size on a screen twice as large.
    const LabelFitRules small = LabelFitRules::ForScreen({540, 960});
    // Compared with this screen, 1080 x 2400 has ratios of 1 in width and 1.25 in height, and 768
    // x 1024 has 0.71 and 0.53. The smaller ratio sets the unit, so the tall phone keeps these
    // caps and the tablet gets lower ones.
    const LabelFitRules large = LabelFitRules::ForScreen({1080, 1920});
    EXPECT_NEAR(large.maxSize.y, 2.0f * small.maxSize.y, 1e-3f);
    EXPECT_NEAR(large.margin, 2.0f * small.margin, 1e-3f);
    // A tall phone keeps the width's unit; a tablet the height's.
    EXPECT_NEAR(LabelFitRules::ForScreen({1080, 2400}).maxSize.y, large.maxSize.y, 1e-3f);
    EXPECT_LT(LabelFitRules::ForScreen({768, 1024}).maxSize.y, large.maxSize.y);
    // Whatever the screen's shape, a label may take up only a limited share of it, and the fade
    // needs a start below its end to have a range to run over.
    for (glm::vec2 s : {glm::vec2(540, 960), glm::vec2(1080, 2400), glm::vec2(768, 1024)}) {
        const LabelFitRules r = LabelFitRules::ForScreen(s);
        EXPECT_LT(r.maxSize.x, s.x * 0.6f);
        EXPECT_LT(r.maxSize.y, s.y * 0.1f);
        EXPECT_LT(r.signFadeStart, r.signFadeEnd);
    }
}

}  // namespace
