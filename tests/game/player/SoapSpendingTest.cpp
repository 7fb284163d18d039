/*
 * Checks how the player's two soap columns are emptied, either poured into a bucket with
 * FillBucket or dropped with ShrinkCollectedSoaps. Tests fill columns with Grow, start the
 * spending, then step time with RunFor and compare scales, anchors and particle settings at chosen
 * moments. The kinds are cleared as soon as spending starts, while amounts and blocks run down
 * over about a second. Times add up within a test, so changing one RunFor shifts the checks after
 * it.
 */
#include <gtest/gtest.h>

#include "ContactsFixture.h"

namespace {

using T = SoapGroundType;

// Kinds and amounts for columns 0 and 1 before the pour, then the expected rise in scale and in
// carving strength.
struct PourCase {
    T type0;
    float amount0;
    T type1;
    float amount1;
    float sizeGain, strengthGain;
};
class Pour : public ContactsFixture, public ::testing::WithParamInterface<PourCase> {};

TEST_P(Pour, SizeAndStrengthGrowByATenthOfTheWholeStack) {
    const PourCase c = GetParam();
    Grow(0, c.amount0, c.type0);
    Grow(1, c.amount1, c.type1);
    eng::GameObject* bucket = MakeBox("Bucket", {3.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    const float size = player->transform().localScale.x;
    const float strength = player->_carvingStrength;
    player->FillBucket(&bucket->transform());
    EXPECT_EQ(Column(0).SoapType, T::Null);
    EXPECT_EQ(Column(1).SoapType, T::Null);
    RunFor(0.35f);  // the size animation takes 0.3 s
    EXPECT_NEAR(player->transform().localScale.x, size + c.sizeGain, 1e-5);
    EXPECT_NEAR(player->_carvingStrength, strength + c.strengthGain, 1e-5);
}

// The tenth is taken of the mean of the filled columns, and each filled column pays it into its
// own kind. Size 0.6 with Strength 0.2 has a mean of 0.4, so both gain 0.04. Two Strength columns
// of 1.0 and 0.5 have a mean of 0.75 and pay 0.075 twice, which gives 0.15.
INSTANTIATE_TEST_SUITE_P(
    Table, Pour,
    ::testing::Values(PourCase{T::Size, 0.6f, T::Null, 0.0f, 0.06f, 0.0f},
                      PourCase{T::Size, 0.6f, T::Strength, 0.2f, 0.04f, 0.04f},
                      PourCase{T::Strength, 1.0f, T::Strength, 0.5f, 0.0f, 0.15f},
                      // Column 0 empty: the player holds no soap, nothing grows.
                      PourCase{T::Null, 0.0f, T::Size, 0.8f, 0.0f, 0.0f}));

class Spending : public ContactsFixture {
  protected:
    eng::Transform& Anchor(int c) { return *player->_soapParent->transform().GetChild(c); }
};

TEST_F(Spending, APourFliesTheColumnsToTheBucketAndEndsAfterASecond) {
    Grow(0, 0.8f);
    Grow(1, 0.4f, T::Strength);
    // Moved off the reset value of -0.5, so that coming back home at half a second can be told
    // from the reset at the end.
    Anchor(0).localPosition = {0.0f, 0.0f, -0.35f};
    const glm::vec3 home = Anchor(0).localPosition;
    const glm::vec3 mid = Column(0).MidSoap->transform().localScale;
    eng::GameObject* bucket = MakeBox("Bucket", {3.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    const glm::vec3 target = bucket->transform().position();
    const float startDistance = glm::distance(Anchor(0).position(), target);

    player->FillBucket(&bucket->transform());
    EXPECT_TRUE(player->Stack().Pouring());
    RunFor(0.25f);
    EXPECT_LT(glm::distance(Anchor(0).position(), target), startDistance * 0.5f);
    EXPECT_LT(Column(0).SideSoaps[1]->transform().localScale.x, Layout(0).SideSoapsScale.x);
    EXPECT_EQ(Column(0).MidSoap->transform().localScale, mid);          // waits for the sides
    EXPECT_EQ(Column(0).SoapParticles[0]->main.simulationSpeed, 1.0f);  // streams fade, not bubbles
    EXPECT_FLOAT_EQ(Column(0).BubblesParticles[1]->main.simulationSpeed, 3.0f);

    RunFor(0.27f);  // 0.5 s: back in place, side soaps gone, the mid soap shrinking
    EXPECT_EQ(Anchor(0).localPosition, home);
    EXPECT_EQ(Column(0).SideSoaps[0]->transform().localScale, glm::vec3(0.0f));
    EXPECT_GT(Column(0).MidSoap->transform().localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(Column(0).BubblesParticles[0]->main.simulationSpeed, 3.0f);
    EXPECT_TRUE(player->Stack().Pouring());
    EXPECT_GT(Column(0).SoapAmount, 0.0f);

    RunFor(0.5f);  // 1 s: all gone, anchors reset, collection possible again
    EXPECT_EQ(Column(0).SoapAmount, 0.0f);
    EXPECT_EQ(Column(1).SoapAmount, 0.0f);
    EXPECT_EQ(Column(0).MidSoap->transform().localScale, glm::vec3(0.0f));
    EXPECT_EQ(Anchor(0).localPosition, glm::vec3(0.0f, 0.0f, -0.5f));
    EXPECT_EQ(Anchor(1).localPosition, glm::vec3(0.0f, 0.0f, -0.35f));
    EXPECT_FALSE(player->Stack().Pouring());
    EXPECT_FLOAT_EQ(Column(1).SoapParticles[1]->emission.rateOverTime.AsConstant(), 0.0f);
}

// The pouring state belongs to the whole stack, so it ends between 0.4 s and 0.55 s because of the
// empty column 1, even though column 0 still has blocks to shrink.
TEST_F(Spending, AnEmptyColumnEndsThePourAtHalfASecond) {
    Grow(0, 0.8f);  // column 1 empty, its blocks at 0
    eng::GameObject* bucket = MakeBox("Bucket", {3.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    player->FillBucket(&bucket->transform());
    RunFor(0.4f);
    EXPECT_TRUE(player->Stack().Pouring());
    RunFor(0.15f);
    EXPECT_FALSE(player->Stack().Pouring());  // while column 0 is still being poured
    EXPECT_GT(Column(0).MidSoap->transform().localScale.x, 0.0f);
}

TEST_F(Spending, ShrinkingEmptiesTheStackInPlaceWithoutGrowingAnything) {
    Grow(0, 1.0f);
    Grow(1, 0.5f, T::Strength, false);
    const float size = player->transform().localScale.x, strength = player->_carvingStrength;
    const glm::vec3 anchor0 = Anchor(0).position();
    player->ShrinkCollectedSoaps();
    EXPECT_FALSE(player->Stack().Pouring());
    EXPECT_EQ(Column(0).SoapType, T::Null);
    // By this time a pour would have carried the anchor more than halfway to the bucket, so an
    // unmoved world position shows that the soap shrinks where it is.
    RunFor(0.25f);
    EXPECT_EQ(Anchor(0).position(), anchor0);
    RunFor(0.8f);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(Column(c).SoapAmount, 0.0f);
        EXPECT_EQ(Column(c).MidSoap->transform().localScale, glm::vec3(0.0f));
        EXPECT_EQ(Column(c).SideSoaps[1]->transform().localScale, glm::vec3(0.0f));
    }
    EXPECT_EQ(player->transform().localScale.x, size);
    EXPECT_EQ(player->_carvingStrength, strength);
    EXPECT_EQ(Anchor(0).localPosition, glm::vec3(0.0f, 0.0f, -0.5f));
}

}  // namespace
