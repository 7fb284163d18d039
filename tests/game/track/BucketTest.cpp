/*
 * Checks a bucket on the track from its first frame until it has been emptied and switched off. A
 * player arriving with soap pours into it; about a second later the bucket feeds the wall and the
 * finish and spills a soap piece further down the track. The tests place the player by hand and
 * step time, so the checks follow the order of that chain. Without soap the bucket stays as it
 * was, and without a wall the finish gets nothing.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "phases/Finish.h"
#include "phases/SecondPhaseController.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Collider.h"
#include "track/Bucket.h"
#include "track/SoapPiece.h"

namespace {

struct TextCase {
    float level;
    const char* text;
};
class BucketText : public ::testing::TestWithParam<TextCase> {};

TEST_P(BucketText, WholeNumbersFollowedByPounds) {
    EXPECT_EQ(Bucket::FillText(GetParam().level), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, BucketText,
                         ::testing::Values(TextCase{0.37f, "37 磅"}, TextCase{0, "0 磅"},
                                           TextCase{1.25f, "125 磅"}, TextCase{0.004f, "0 磅"}));

class BucketTest : public TrackFixture {
  protected:
    // Puts soap straight into column 0 without collecting it. Column 1 is not filled, so the mean
    // of the filled columns is simply this amount.
    void Carry(SoapGroundType type, float amount) {
        player->_soaps[0].SoapType = type;
        player->_soaps[0].SoapAmount = amount;
        player->Stack().TakeColor({1, 0.2f, 0.2f, 1});
    }
    Bucket* MakeBucket(const glm::vec3& at) {
        eng::GameObject* track = eng::Engine::Get().CreateObject("Track");
        eng::LoadContext ctx("test");
        eng::GameObject* go = eng::Instantiate(
            eng::LoadTemplate("templates/track/bucket.json", ctx), &track->transform());
        go->transform().localPosition = at;
        return go->GetComponent<Bucket>();
    }
    static eng::Collider* ColliderOf(Bucket* b) { return b->GetComponent<eng::Collider>(); }
};

TEST_F(BucketTest, StartShowsTheDesignersFillAndLiesTowardsTheRunner) {
    MakeLevelPlayer({0, 0, -20});
    Bucket* b = MakeBucket({0, 1.2f, 10});
    // Set before the first frame runs, because the starting fill is taken from it. The player
    // stands 30 units away, so no pour can interfere.
    b->_fillRate = 0.5f;
    RunFor(1.05f);
    EXPECT_NEAR(b->_soap->level(), 0.5f, 1e-5);
    EXPECT_EQ(b->_fillRateText->text, "50 磅");
    // The foam rides on the liquid: 0.5 * 0.09 - 0.01 puts it at 0.035.
    EXPECT_NEAR(b->_foamParticle->transform().localPosition.y, 0.5f * 0.09f - 0.01f, 1e-5);
    EXPECT_NEAR(glm::dot(b->transform().up(), glm::vec3(0, 0, -1)), 1.0f, 1e-4);
}

TEST_F(BucketTest, WithoutSoapThePlayerPassesAndTheBucketWaits) {
    MakeLevelPlayer({0, 0, 10});
    Bucket* b = MakeBucket({0, 1.2f, 10});
    RunFor(2.5f);
    EXPECT_TRUE(ColliderOf(b)->enabled());
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(eng::Engine::Get().FindWithTag("SoapPiece").size(), 0u);
}

struct PourCase {
    SoapGroundType type;
    float amount;
};
class BucketPour : public BucketTest, public ::testing::WithParamInterface<PourCase> {};

TEST_P(BucketPour, PourFeedsWallAndFinishASecondLaterAndSpillsAPiece) {
    const PourCase c = GetParam();
    // Starts well short of the bucket, so that the objects can run their first frames and the old
    // size and strength can be read before contact.
    MakeLevelPlayer({0, 0, -20});
    Carry(c.type, c.amount);
    auto* wall = SpawnComponent<SecondPhaseController>("templates/phases/second_phase_wall.json",
                                                       {0, 0, 200});
    auto* finish = SpawnComponent<Finish>("templates/phases/finish.json", {0, 0, 400}, {0, 180, 0});
    Bucket* b = MakeBucket({0, 1.2f, 10});
    Frame(2);
    const float size = player->transform().localScale.x, strength = player->_carvingStrength;
    player->transform().SetPosition({0, 0, 10});
    Frame(2);
    // Switched off on contact, long before the pour is over, so the same bucket cannot be hit
    // again.
    EXPECT_FALSE(ColliderOf(b)->enabled());
    RunFor(0.98f);
    EXPECT_NEAR(b->_soap->level(), c.amount, 1e-4);
    EXPECT_EQ(b->_fillRateText->text, Bucket::FillText(c.amount));
    EXPECT_NEAR(wall->Liquid()->level(), 0.0f, 1e-6);  // not yet fed
    if (c.type == SoapGroundType::Size) {
        EXPECT_NEAR(player->transform().localScale.x, size + c.amount / 10, 1e-4);
    } else {
        EXPECT_NEAR(player->_carvingStrength, strength + c.amount / 10, 1e-5);
    }
    RunFor(0.05f);  // collected: the label goes, the wall gets a quarter and its experience
    EXPECT_FALSE(b->_fillRateText->transform().parent()->gameObject().activeSelf());
    // Experience arrives at once, 1.5 for an amount of 0.6, while the liquid level takes up to
    // another second to rise to a quarter of the amount, 0.15.
    EXPECT_NEAR(wall->_currentExp, c.amount * 2.5f, 1e-4);
    RunFor(1.0f);
    EXPECT_NEAR(wall->Liquid()->level(), c.amount * 0.25f, 1e-4);
    EXPECT_NEAR(finish->Liquid()->level(), c.amount * 0.25f, 1e-4);
    auto pieces = eng::Engine::Get().FindWithTag("SoapPiece");
    // Has to stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(pieces.size(), 1u);
    eng::GameObject* piece = pieces.front();
    EXPECT_NEAR(piece->GetComponent<SoapPiece>()->SoapAmount, c.amount * 0.25f, 1e-5);
    EXPECT_NEAR(piece->transform().position().x, -7.5f, 1e-3);
    EXPECT_NEAR(piece->transform().position().z, 10 + 20 - 2, 1e-3);
    RunFor(1.0f);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_NEAR(piece->transform().localScale.x, 2.0f, 1e-3);
    EXPECT_NEAR(b->_soap->level(), 0.0f, 1e-4);
    RunFor(1.05f);
    // The piece has moved 100 units on from z = 28, where it landed, and is switched off there.
    EXPECT_NEAR(piece->transform().position().z, 128.0f, 1e-2);
    EXPECT_FALSE(piece->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, BucketPour,
                         ::testing::Values(PourCase{SoapGroundType::Size, 0.6f},
                                           PourCase{SoapGroundType::Strength, 0.8f}));

// The finish is present but stays at exactly 0, so it is fed only along with a waiting wall. The
// spilled piece does not depend on either of them.
TEST_F(BucketTest, WithNoWallWaitingTheCollectionStillSpillsAndTheFinishIsNotFed) {
    MakeLevelPlayer({0, 0, -20});
    Carry(SoapGroundType::Size, 0.5f);
    auto* finish = SpawnComponent<Finish>("templates/phases/finish.json", {0, 0, 400}, {0, 180, 0});
    Bucket* b = MakeBucket({0, 1.2f, 10});
    Frame(2);
    player->transform().SetPosition({0, 0, 10});
    RunFor(2.1f);
    EXPECT_EQ(eng::Engine::Get().FindWithTag("SoapPiece").size(), 1u);
    EXPECT_EQ(finish->Liquid()->level(), 0.0f);
    EXPECT_FALSE(ColliderOf(b)->enabled());
}

}  // namespace
