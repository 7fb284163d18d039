/*
 * Checks the player's squeegee tiers together with the size, strength and experience tied to them.
 * Tests call Build to create the player, change it through SetSize, SetStrength or SetSqueegee,
 * and read back the transforms, the tier and the stored preferences. Growing in size earns
 * experience, which can raise the tier, and a new tier changes the visible model, the hand pose
 * and the soap layout. Values reach the preferences only when the second argument of SetSize or
 * SetStrength is true.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"

namespace {

class Squeegee : public PlayerFixture {
  protected:
    // Kept out of SetUp so that a test can write preferences first; the stored size, strength and
    // tier are read while the player is created.
    void Build() {
        Manager();
        ASSERT_NE(MakePlayer(), nullptr);
    }
    int ActiveModels() {
        int n = 0;
        for (auto& t : player->_squeegees) n += t.Squeegee->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(Squeegee, FirstStartHasSizeOneStrengthOneFirstTierNoExperience) {
    Build();
    EXPECT_EQ(player->transform().localScale, glm::vec3(1.0f));
    EXPECT_EQ(player->_carvingStrength, 1.0f);
    EXPECT_EQ(player->CurrentSqueegeeIndex(), 0);
    EXPECT_EQ(player->Tier().Experience(), 0.0f);
    EXPECT_EQ(ActiveModels(), 1);
    EXPECT_TRUE(player->_squeegees[0].Squeegee->activeSelf());
}

TEST_F(Squeegee, CreationRestoresStoredSizeStrengthAndTier) {
    eng::Prefs::SetFloat("尺寸", 1.4f);
    eng::Prefs::SetFloat("力量", 2.5f);
    eng::Prefs::SetInt("CurrentSqueegee", 1);
    Build();
    EXPECT_EQ(player->transform().localScale, glm::vec3(1.4f));
    EXPECT_EQ(player->_carvingStrength, 2.5f);
    EXPECT_EQ(player->CurrentSqueegeeIndex(), 1);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 0);
}

struct BadTierCase {
    int stored;
    // A negative value stands for the last tier, whose index is known only once the player is
    // built: 99 ends there, while -3 ends at tier 0.
    int expected;
};
class StoredTierOutsideTheList : public Squeegee,
                                 public ::testing::WithParamInterface<BadTierCase> {};

TEST_P(StoredTierOutsideTheList, PicksTheNearestTierAndWarns) {
    eng::Prefs::SetInt("CurrentSqueegee", GetParam().stored);
    Build();
    const int last = int(player->_squeegees.size()) - 1;
    EXPECT_EQ(player->CurrentSqueegeeIndex(), GetParam().expected < 0 ? last : GetParam().expected);
    EXPECT_EQ(ActiveModels(), 1);
    EXPECT_TRUE(eng::Log::Contains(eng::LogLevel::Warning, "CurrentSqueegee"));
}

INSTANTIATE_TEST_SUITE_P(Table, StoredTierOutsideTheList,
                         ::testing::Values(BadTierCase{-3, 0}, BadTierCase{99, -1}));

TEST_F(Squeegee, SetSqueegeeShowsOneModelAndPosesTheHand) {
    Build();
    // A copy, so the expected pose does not depend on what SetSqueegee does to the player's own
    // list. The pose sets the hand's height and a uniform scale but leaves its x alone.
    const Squeegees tier = player->_squeegees[2];
    const float handX = player->_hand->transform().localPosition.x;
    player->SetSqueegee(tier);
    EXPECT_EQ(ActiveModels(), 1);
    EXPECT_TRUE(tier.Squeegee->activeSelf());
    const eng::Transform& hand = player->_hand->transform();
    EXPECT_EQ(hand.localPosition.x, handX);
    EXPECT_EQ(hand.localPosition.y, tier.HandPosY);
    EXPECT_EQ(hand.localScale, glm::vec3(tier.HandScale));
    EXPECT_EQ(player->CurrentSqueegeeIndex(), 2);
    EXPECT_EQ(player->Tier().Experience(), 0.0f);
}

// Tiers of the template: Exp 0 (never read), 15, 30.
struct TierUpCase {
    int startTier;
    float startExp;
    float value;
    int expectedTier;
    float expectedExp;
};
// Size turns into experience at 50 per unit, so 0.2 adds 10 and 8 becomes 18, past the 15 of tier
// 1. The Exp of a tier is the price of reaching it from the one below. A change of 2.0 adds 100
// but still climbs one tier, and -0.2 takes 5 down to -5 without dropping a tier.
class TierUps : public Squeegee, public ::testing::WithParamInterface<TierUpCase> {};

TEST_P(TierUps, OneTierAtMostAndSurplusDropped) {
    const TierUpCase c = GetParam();
    Build();
    // The rows are worked out from this threshold, so a changed template fails here first.
    ASSERT_EQ(player->_squeegees[1].Exp, 15.0f);
    player->SetSqueegee(player->_squeegees[c.startTier]);
    // Set after the tier, so that the tier change cannot disturb the starting value.
    player->Tier().SetExperience(c.startExp);
    player->SetSize(c.value, false);
    EXPECT_EQ(player->CurrentSqueegeeIndex(), c.expectedTier);
    EXPECT_NEAR(player->Tier().Experience(), c.expectedExp, 1e-4);
    EXPECT_FALSE(eng::Prefs::HasKey("CurrentSqueegee"));
    EXPECT_FALSE(eng::Prefs::HasKey("尺寸"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TierUps,
    ::testing::Values(TierUpCase{0, 8, 0.2f, 1, 0},    // 18 >= 15: up, not 3 left over
                      TierUpCase{0, 10, 0.1f, 1, 0},   // exactly 15
                      TierUpCase{0, 0, 0.2f, 0, 10},   // not enough
                      TierUpCase{0, 0, 2.0f, 1, 0},    // enough for two: one tier
                      TierUpCase{1, 5, -0.2f, 1, -5},  // shrinking removes experience
                      TierUpCase{2, 7, 1.0f, 2, 7}));  // the last tier gathers none

TEST_F(Squeegee, ShopSizePurchaseStoresAtOnceAndAnimatesInAThirdOfASecond) {
    Build();
    player->SetSize(0.1f, true);
    // The stored size is the target of the tween, 1.1, although the transform still shows 1.0 at
    // this point.
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("尺寸", 0.0f), 1.1f);
    EXPECT_NEAR(player->Tier().Experience(), 5.0f, 1e-5);
    EXPECT_EQ(player->transform().localScale.x, 1.0f);  // the tween starts on the next update
    Frame(20);
    EXPECT_NEAR(player->transform().localScale.x, 1.1f, 1e-6);
}

TEST_F(Squeegee, ASavedTierUpStoresTheNewTier) {
    Build();
    // One short of the threshold: the purchase adds 5, and 19 is enough for tier 1.
    player->Tier().SetExperience(14.0f);
    player->SetSize(0.1f, true);
    EXPECT_EQ(player->CurrentSqueegeeIndex(), 1);
    EXPECT_EQ(eng::Prefs::GetInt("CurrentSqueegee", -1), 1);
}

TEST_F(Squeegee, StrengthAddsWithoutBoundsAndStoresOnlyWhenAsked) {
    Build();
    player->SetStrength(0.5f, false);
    EXPECT_FLOAT_EQ(player->_carvingStrength, 1.5f);
    EXPECT_FALSE(eng::Prefs::HasKey("力量"));
    // Takes 1.5 below zero to show that nothing clamps the value, either in the player or in the
    // preferences. Unlike size, strength earns no experience.
    player->SetStrength(-2.0f, true);
    EXPECT_FLOAT_EQ(player->_carvingStrength, -0.5f);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("力量", 0.0f), -0.5f);
    EXPECT_EQ(player->CurrentSqueegeeIndex(), 0);
    EXPECT_EQ(player->Tier().Experience(), 0.0f);
}

TEST_F(Squeegee, TierLayoutPutsEffectsAtFullGrownMarkersThenShrinksTheBlocks) {
    Build();
    player->_soaps[0].SoapAmount = 0.7f;
    player->SetSqueegee(player->_squeegees[1]);
    const auto& L = player->CurrentSqueegee().CollectingSoaps;
    for (int c = 0; c < 2; ++c) {
        Soaps& s = player->_soaps[c];
        EXPECT_EQ(s.MidSoap->transform().localScale, glm::vec3(0.0f));
        EXPECT_EQ(s.SideSoaps[0]->transform().localPosition, L[c].RightSoapPos);
        EXPECT_EQ(s.SideSoaps[1]->transform().localPosition, L[c].LeftSoapPos);
        EXPECT_EQ(s.BubblesParticles[0]->shape.scale, L[c].MidSoapScale);
        EXPECT_EQ(s.BubblesParticles[2]->shape.scale, L[c].SideSoapsScale);
        // Where the marker is when the block has its full-grown size.
        eng::Transform& right = s.SideSoaps[0]->transform();
        // The streams are placed where child 0 of the side block sits at full size. With the block
        // at scale 0 the marker would collapse onto the block's origin, so the full scale is set
        // just to read the marker and then taken back.
        right.localScale = L[c].SideSoapsScale;
        const glm::vec3 marker = right.GetChild(0)->position();
        right.localScale = glm::vec3(0.0f);
        const glm::vec3 placed = s.SoapParticles[0]->transform().position();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(placed[i], marker[i], 1e-5);
        // The stream faces a quarter turn from its block, wrapped to stay below 360: a block at
        // 300 degrees gives 30.
        EXPECT_NEAR(s.SoapParticles[0]->transform().localEulerAngles().y,
                    std::fmod(right.localEulerAngles().y + 90.0f, 360.0f), 1e-3);
    }
    EXPECT_EQ(player->_soapParent->transform().localPosition.z,
              player->CurrentSqueegee().SoapsParentPosZ);
    EXPECT_EQ(player->_soapParent->transform().localPosition.y, 0.5f);
    EXPECT_FLOAT_EQ(player->_soaps[0].SoapAmount, 0.7f);
}

TEST_F(Squeegee, PaintSpheresFadeWithStrength) {
    Build();
    // The alpha is what strength leaves of 1, so 0.25 gives 0.75.
    player->_carvingStrength = 0.25f;
    player->SetPaintSpheres();
    for (auto& sphere : player->CurrentSqueegee().PaintSpheres)
        EXPECT_EQ(sphere->paintColor, glm::vec4(1, 1, 1, 0.75f));
}

TEST_F(Squeegee, SizeUpLabelFadesAndIsDestroyed) {
    Build();
    Frame();  // the managers' start may bring others in
    const size_t before = eng::Engine::Get().AllObjects().size();
    player->SizeUpUi();
    EXPECT_GT(eng::Engine::Get().AllObjects().size(), before);
    Frame(95);
    EXPECT_EQ(eng::Engine::Get().AllObjects().size(), before);
}

}  // namespace
