/*
 * Checks a gate that raises or lowers the player's size or strength. Each test builds its gate
 * through Make, which sets kind and amount ahead of the first frame, then runs frames and reads
 * the label, column materials, centre images and scale. One table covers the look at start,
 * another the effect of running through; the remaining tests call IncreaseGate directly and need
 * no player. The haptics counters are reset in the fixture's SetUp, so a count of 1 means once
 * within that test.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Collider.h"
#include "track/Gate.h"

namespace {

class GateTest : public TrackFixture {
  protected:
    // Call Frame() after this and before reading the look: the kind and amount written here
    // replace the template's own, and the gate shows them from its first frame on.
    Gate* Make(GateSkills skill, int increase, glm::vec3 at = {0, 0, 20}) {
        Gate* g =
            SpawnComponent<Gate>(skill == GateSkills::Size ? "templates/track/gate_size.json"
                                                           : "templates/track/gate_strength.json",
                                 at);
        g->_skill = skill;
        g->_increase = increase;
        return g;
    }
    static eng::MaterialPtr ColumnMaterial(Gate& g, int i) {
        return g._columns[i]->GetComponent<eng::Renderer>()->sharedMaterial();
    }
    // Image 2 is left out whether it is active or not, so the expected lists make no statement
    // about it.
    static std::vector<int> ActiveImages(Gate& g) {
        std::vector<int> out;
        for (int i = 0; i < int(g._centerImages.size()); ++i)
            if (g._centerImages[i]->activeSelf() && i != 2) out.push_back(i);
        return out;
    }
};

// material is an index into _columnMaterials, and images lists the indices of _centerImages
// expected to be active.
struct LookCase {
    GateSkills skill;
    int increase;
    const char* name;
    const char* value;
    int material;
    std::vector<int> images;
};
class GateLook : public GateTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(GateLook, ShowsKindValueAndColours) {
    const LookCase& c = GetParam();
    Gate* g = Make(c.skill, c.increase);
    Frame();
    EXPECT_EQ(g->_nameText->text, c.name);
    EXPECT_EQ(g->_increaseText->text, c.value);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ColumnMaterial(*g, i), g->_columnMaterials[c.material]);
    EXPECT_EQ(ActiveImages(*g), c.images);
}

// A positive amount takes the kind's own index, 1 for Size and 0 for Strength. Zero and negative
// amounts share material 3 and add image 3, yet zero still reads "+0".
INSTANTIATE_TEST_SUITE_P(
    Table, GateLook,
    ::testing::Values(LookCase{GateSkills::Size, 20, "Size", "+20", 1, {1}},
                      LookCase{GateSkills::Strength, 15, "Strength", "+15", 0, {0}},
                      LookCase{GateSkills::Size, -10, "Size", "-10", 3, {1, 3}},
                      LookCase{GateSkills::Strength, 0, "Strength", "+0", 3, {0, 3}}));

// change is a hundredth of the gate's amount: 20 gives 0.2 and -10 gives -0.1.
struct PassCase {
    GateSkills skill;
    int increase;
    float change;
};
class GatePass : public GateTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(GatePass, RunningThroughChangesTheQualityOnceAndSinksTheGate) {
    const PassCase& c = GetParam();
    ASSERT_NE(MakeLevelPlayer({0, 0, 0}), nullptr);
    // The gate stands on the player, so they already overlap at the first physics step. The values
    // to compare with are read before any frame runs.
    Gate* g = Make(c.skill, c.increase, {0, 0, 0});
    const float size = player->transform().localScale.x, strength = player->_carvingStrength;
    Frame(2);  // the first physics step
    EXPECT_FALSE(
        g->transform().Find("Pass")->gameObject().GetComponent<eng::Collider>()->enabled());
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::Success), 1);
    // Out and back in: the gate has gone.
    player->transform().SetPosition({0, 0, -4});
    Frame(2);
    player->transform().SetPosition({0, 0, 0});
    // Long enough for the sinking to end at y = -10, and for a second entry to show up in the
    // quality or the haptics count.
    RunFor(1.2f);
    if (c.skill == GateSkills::Size) {
        EXPECT_NEAR(player->transform().localScale.x, size + c.change, 1e-4);
        EXPECT_EQ(player->_carvingStrength, strength);
    } else {
        EXPECT_NEAR(player->_carvingStrength, strength + c.change, 1e-5);
        EXPECT_EQ(player->transform().localScale.x, size);
    }
    EXPECT_NEAR(g->transform().position().y, -10.0f, 1e-4);
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::Success), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, GatePass,
                         ::testing::Values(PassCase{GateSkills::Size, 20, 0.2f},
                                           PassCase{GateSkills::Strength, 20, 0.2f},
                                           PassCase{GateSkills::Strength, -10, -0.1f},
                                           PassCase{GateSkills::Size, 15, 0.15f}));

TEST_F(GateTest, IncreaseCountsTheLabelUpAndBouncesOnce) {
    Gate* g = Make(GateSkills::Size, 10);
    Frame();
    g->IncreaseGate(5);
    // The amount changes at once while the label lags behind, which is why the first text seen
    // below is still "+10".
    EXPECT_EQ(g->_increase, 15);
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::MediumImpact), 1);
    float peak = 0;
    std::vector<std::string> seen;
    for (int i = 0; i < 36; ++i) {
        Frame();
        peak = std::max(peak, g->transform().localScale.x);
        if (seen.empty() || seen.back() != g->_increaseText->text)
            seen.push_back(g->_increaseText->text);
    }
    EXPECT_EQ(seen.front(), "+10");
    EXPECT_EQ(seen.back(), "+15");
    // From +10 to +15 there are six possible texts, so four seen means at least two of those in
    // between were shown.
    EXPECT_GE(seen.size(), 4u);  // counts through the numbers between
    // The scale is sampled once a frame and can miss the exact top, hence the wide tolerance.
    EXPECT_NEAR(peak, 1.15f, 0.01f);
    EXPECT_NEAR(g->transform().localScale.x, 1.0f, 1e-5);
}

// The second increase arrives three frames into the first bounce. A bounce measured from the
// swollen scale would peak above 1.15 and settle above 1. The amounts still add up: 10 + 5 + 5 =
// 20.
TEST_F(GateTest, QuickIncreasesRestartTheBounceFromTheNormalScale) {
    Gate* g = Make(GateSkills::Strength, 10);
    Frame();
    g->IncreaseGate(5);
    Frame(3);
    g->IncreaseGate(5);
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        Frame();
        peak = std::max(peak, g->transform().localScale.x);
    }
    EXPECT_LE(peak, 1.15f + 1e-4f);
    EXPECT_NEAR(g->transform().localScale.x, 1.0f, 1e-5);
    EXPECT_EQ(g->_increaseText->text, "+20");
}

// A gate starting at zero wears the negative look until IncreaseGate runs, and even adding 0 moves
// it to its kind's look. The other goes from -20 to -15, still below zero, and keeps material 3
// and image 3.
TEST_F(GateTest, IncreaseToZeroOrMoreTakesTheKindsLookAndANegativeStaysAsItIs) {
    Gate* zero = Make(GateSkills::Size, 0);
    Gate* negative = Make(GateSkills::Strength, -20, {0, 0, 40});
    Frame();
    zero->IncreaseGate(0);
    negative->IncreaseGate(5);
    RunFor(0.6f);
    EXPECT_EQ(ColumnMaterial(*zero, 0), zero->_columnMaterials[1]);
    EXPECT_EQ(ActiveImages(*zero), std::vector<int>{1});
    EXPECT_EQ(zero->_increaseText->text, "+0");
    EXPECT_EQ(ColumnMaterial(*negative, 0), negative->_columnMaterials[3]);
    EXPECT_EQ(ActiveImages(*negative), (std::vector<int>{0, 3}));
    EXPECT_EQ(negative->_increaseText->text, "-15");
}

}  // namespace
