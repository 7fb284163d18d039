/*
 * Checks how soap is gathered into the player's two columns and how the blocks, colours and
 * effects show it. FindSoap picks a column, CollectSoap raises its amount and eases its blocks
 * towards the layout of the current squeegee, and SetSoapColor mixes the colour separately. The
 * table tests at the top run on a bare PlayerController with no scene, while the Collection tests
 * use a player built by the fixture. Several of them call CollectSoap repeatedly after a single
 * Frame, so those calls share one frame time.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "platform/media/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace {

// Kinds in both columns before the call, the kind asked for, the column index expected back, and
// the kinds expected afterwards.
struct SoapChoiceCase {
    SoapGroundType column0, column1, asked;
    int chosen;
    SoapGroundType after0, after1;
};

class SoapChoice : public ::testing::TestWithParam<SoapChoiceCase> {};

TEST_P(SoapChoice, PicksColumnZeroWhenFreeOrSameKindElseColumnOne) {
    const SoapChoiceCase c = GetParam();
    PlayerController p;
    // The bare controller is given its two columns by hand, because FindSoap and SoapIndex are
    // used here without building a player.
    p._soaps.resize(2);
    p._soaps[0].SoapType = c.column0;
    p._soaps[1].SoapType = c.column1;
    p._soaps[1].SoapAmount = 0.4f;
    Soaps& got = p.FindSoap(c.asked);
    EXPECT_EQ(p.SoapIndex(got), c.chosen);
    EXPECT_EQ(p._soaps[0].SoapType, c.after0);
    EXPECT_EQ(p._soaps[1].SoapType, c.after1);
    EXPECT_FLOAT_EQ(p._soaps[1].SoapAmount, 0.4f);  // a kind change keeps the amount
}

using T = SoapGroundType;
// Column 1 is overwritten when neither rule for column 0 applies: Size and Strength asked for Dirt
// become Size and Dirt. Asking for Null follows the same path, so it matches a free column 0, but
// with Size in column 0 it turns column 1 to Null.
INSTANTIATE_TEST_SUITE_P(
    Table, SoapChoice,
    ::testing::Values(SoapChoiceCase{T::Null, T::Null, T::Size, 0, T::Size, T::Null},
                      SoapChoiceCase{T::Size, T::Null, T::Size, 0, T::Size, T::Null},
                      SoapChoiceCase{T::Size, T::Null, T::Strength, 1, T::Size, T::Strength},
                      SoapChoiceCase{T::Size, T::Strength, T::Strength, 1, T::Size, T::Strength},
                      SoapChoiceCase{T::Size, T::Strength, T::Dirt, 1, T::Size, T::Dirt},
                      SoapChoiceCase{T::Null, T::Strength, T::Null, 0, T::Null, T::Strength},
                      SoapChoiceCase{T::Size, T::Strength, T::Null, 1, T::Size, T::Null}));

struct AmountCase {
    float a0, a1, expected;
};
class SoapAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(SoapAmount, ColumnZeroEmptyMeansNoSoapElseMeanOfTheFilledColumns) {
    PlayerController p;
    p._soaps.resize(2);
    p._soaps[0].SoapAmount = GetParam().a0;
    p._soaps[1].SoapAmount = GetParam().a1;
    EXPECT_FLOAT_EQ(p.CalculateSoapAmount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SoapAmount,
                         ::testing::Values(AmountCase{0, 0, 0}, AmountCase{0, 0.8f, 0},
                                           AmountCase{0.6f, 0, 0.6f}, AmountCase{0.6f, 0.2f, 0.4f},
                                           AmountCase{1, 1, 1}));

class Collection : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Manager();
        MakePlayer();
        // A fatal failure in SetUp keeps the test body from running, so the tests below can use
        // player without checking it.
        ASSERT_NE(player, nullptr);
    }
    Soaps& Column(int c) { return player->_soaps[c]; }
    const CollectingSoap& Layout(int c) { return player->CurrentSqueegee().CollectingSoaps[c]; }
    static glm::vec4 MaterialColour(eng::GameObject& go) {
        return go.GetComponentInChildren<eng::Renderer>(true)->material()->color();
    }
};

TEST_F(Collection, AmountGrowsByATenthOfStrengthPerSecondAndStopsAtOne) {
    player->_carvingStrength = 2.0f;
    Soaps& s = player->FindSoap(SoapGroundType::Size);
    Frame();  // a frame time to collect with
    player->CollectSoap(s);
    EXPECT_NEAR(s.SoapAmount, kDt * 2.0f / 10.0f, 1e-6);
    // Each call adds 0.2 * kDt at strength 2, so 401 calls would reach about 80 * kDt without the
    // cap. With kDt below about 0.0125 the amount would not get to 1, and more calls would be
    // needed.
    for (int i = 0; i < 400; ++i) player->CollectSoap(s);
    EXPECT_EQ(s.SoapAmount, 1.0f);
}

TEST_F(Collection, NothingIsCollectedWithoutStrengthOrWhilePouring) {
    Frame();
    Soaps& s = player->FindSoap(SoapGroundType::Size);
    player->_carvingStrength = 0.0f;
    player->CollectSoap(s);
    EXPECT_EQ(s.SoapAmount, 0.0f);
    // Strength is put back first, so that pouring is the only thing left that can stop the
    // collection.
    player->_carvingStrength = 1.0f;
    player->Stack().BeginPour();
    const glm::vec3 midBefore = s.MidSoap->transform().localScale;
    player->CollectSoap(s);
    EXPECT_EQ(s.SoapAmount, 0.0f);
    EXPECT_EQ(s.MidSoap->transform().localScale, midBefore);
    // Colour still mixes while pouring.
    player->SetSoapColor(s, {0, 0, 1, 1});
    EXPECT_EQ(player->CurrentSoapColor(), glm::vec4(0, 0, 1, 1));
}

TEST_F(Collection, BlocksApproachTheTierLayoutAndBothAnchorsMove) {
    Frame();
    Soaps& s = player->FindSoap(SoapGroundType::Size);
    eng::Transform& a0 = *player->_soapParent->transform().GetChild(0);
    eng::Transform& a1 = *player->_soapParent->transform().GetChild(1);
    const float z0 = a0.localPosition.z, z1 = a1.localPosition.z;
    const float parentY = player->_soapParent->transform().localPosition.y;
    // Each call covers the fraction k of the distance still left, value + (target - value) * k.
    // With k = 0.1, a height of 0.5 heading for 0.6 would move to 0.51. Soap goes into column 0
    // only, yet the anchor of column 1 moves too.
    const float k = kDt * player->_carvingStrength;
    player->CollectSoap(s);
    EXPECT_NEAR(a0.localPosition.z, z0 + (-0.35f - z0) * k, 1e-6);
    EXPECT_NEAR(a1.localPosition.z, z1 + (0.0f - z1) * k, 1e-6);
    EXPECT_NEAR(player->_soapParent->transform().localPosition.y, parentY + (0.6f - parentY) * k,
                1e-6);
    EXPECT_NEAR(s.MidSoap->transform().localScale.x, Layout(0).MidSoapScale.x * k, 1e-6);
    // The effect parents follow the anchors.
    EXPECT_EQ(Column(1).SoapParticles[0]->transform().parent()->localPosition, a1.localPosition);
    EXPECT_EQ(Column(0).BubblesParticles[0]->transform().parent()->localPosition, a0.localPosition);
}

TEST_F(Collection, SideSoapsWaitForTheMidSoapAndStreamsWaitForTheSides) {
    Frame();
    Soaps& s = player->FindSoap(SoapGroundType::Size);
    const float midTarget = Layout(0).MidSoapScale.x;
    const float sideTarget = Layout(0).SideSoapsScale.x;
    int frames = 0;
    // Easing by a fraction gets closer in ever smaller steps, so the next stage opens at 0.1 below
    // the target scale and not at the target itself. The checks come before the call because the
    // crossing call already changes the sides.
    while (s.MidSoap->transform().localScale.x < midTarget - 0.1f) {
        EXPECT_FALSE(s.SideSoaps[0]->activeSelf());
        EXPECT_EQ(s.SideSoaps[1]->transform().localScale, glm::vec3(0.0f));
        player->CollectSoap(s);
        // Turns a stalled growth into a failure instead of an endless loop. The count carries on
        // into the second loop, hence the higher limit there.
        ASSERT_LT(++frames, 10000);
    }
    // The frame that crossed the threshold shows and grows the sides.
    EXPECT_TRUE(s.SideSoaps[0]->activeSelf());
    EXPECT_TRUE(s.SideSoaps[1]->activeSelf());
    EXPECT_GT(s.SideSoaps[1]->transform().localScale.x, 0.0f);
    EXPECT_EQ(s.SideSoaps[0]->transform().localScale, s.SideSoaps[1]->transform().localScale);
    while (s.SideSoaps[0]->transform().localScale.x < sideTarget - 0.1f) {
        EXPECT_EQ(s.SoapParticles[0]->emission.rateOverTime.AsConstant(), 0.0f);
        player->CollectSoap(s);
        ASSERT_LT(++frames, 20000);
    }
    // Streams jump by the strength fraction (1 here: straight to 7) and take the mid soap's colour.
    EXPECT_FLOAT_EQ(s.SoapParticles[0]->emission.rateOverTime.AsConstant(), 7.0f);
    EXPECT_EQ(MaterialColour(s.SoapParticles[1]->gameObject()), MaterialColour(*s.MidSoap));
    EXPECT_GT(s.BubblesParticles[2]->GetBurst(0).count.AsConstant(), 0.0f);
}

TEST_F(Collection, ColourMovesAnEighthAFrameOnEveryBlock) {
    Soaps& s = Column(1);
    const glm::vec4 m = MaterialColour(*s.MidSoap);
    const glm::vec4 side = MaterialColour(*s.SideSoaps[1]);
    const glm::vec4 col(0.2f, 0.4f, 1.0f, 0.5f);
    player->SetSoapColor(s, col);
    const glm::vec4 m1 = MaterialColour(*s.MidSoap);
    // A channel at 1 heading for 0.2 moves to 0.9 in one call. The blocks lag behind, while
    // CurrentSoapColor takes the new colour in full at once.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(m1[i], m[i] + (col[i] - m[i]) * 0.125f, 1e-6);
    const glm::vec4 side1 = MaterialColour(*s.SideSoaps[1]);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(side1[i], side[i] + (col[i] - side[i]) * 0.125f, 1e-6);
    EXPECT_EQ(player->CurrentSoapColor(), col);
    EXPECT_NE(MaterialColour(*Column(0).MidSoap), m1);  // the other column is untouched
}

TEST_F(Collection, GrowSoapsRegrowsEveryBlockInASecondWithoutTouchingAmounts) {
    Column(0).SoapAmount = 0.3f;
    const glm::vec4 col(1, 0, 0, 1);
    player->GrowSoaps(col);
    // Slightly more than the one second of growth, so the scales can be compared exactly with the
    // layout.
    Frame(62);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(Column(c).MidSoap->transform().localScale, Layout(c).MidSoapScale);
        EXPECT_EQ(Column(c).SideSoaps[0]->transform().localScale, Layout(c).SideSoapsScale);
        EXPECT_EQ(MaterialColour(*Column(c).MidSoap), col);
        EXPECT_FLOAT_EQ(Column(c).SoapParticles[1]->emission.rateOverTime.AsConstant(), 7.0f);
        EXPECT_FLOAT_EQ(Column(c).BubblesParticles[0]->GetBurst(0).count.AsConstant(), 3.0f);
        EXPECT_FLOAT_EQ(Column(c).BubblesParticles[1]->main.simulationSpeed, 0.1f);
    }
    EXPECT_FALSE(Column(0).SideSoaps[0]->activeSelf());  // not activated here
    EXPECT_FLOAT_EQ(Column(0).SoapAmount, 0.3f);
    EXPECT_EQ(Column(0).SoapType, SoapGroundType::Null);
}

TEST_F(Collection, NeedSoapShowsOnceWithOneColourLoopAndHidesToNothing) {
    eng::GameObject& hint = *player->_needSoapUi;
    eng::Text* text = hint.GetComponentInChildren<eng::Text>(true);
    player->Stack().SetNeedsSoap(true);
    player->NeedSoap();
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_TRUE(eng::Tweens::IsTweening(text));
    // Counted after the first call has started its tweens, so an equal count after the second call
    // shows that nothing was started again.
    const size_t tweens = eng::Tweens::Count();
    player->NeedSoap();  // already shown: no second loop
    EXPECT_EQ(eng::Tweens::Count(), tweens);
    Frame(15);  // half a loop: on the way to red
    EXPECT_GT(text->color.r, text->color.g);

    player->Stack().SetNeedsSoap(false);
    // The same call shows or hides the hint depending on the flag, so the flag has to be changed
    // before it.
    player->NeedSoap();
    Frame(32);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_NEAR(hint.transform().localScale.x, 0.0f, 1e-6);
}

}  // namespace
