/*
 * Tests the finish and its bucket: how soap raises the liquid, what the player is credited with on
 * arrival, and which soap pieces get caught. The fixture spawns a player and a finish, and the
 * tests then call the finish directly or drop a piece beside it. Most effects are spread over
 * time, so a test runs the clock for slightly longer than a movement lasts before reading its end
 * value.
 */
#include <gtest/gtest.h>

#include "game/track/TrackFixture.h"
#include "phases/Finish.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Collider.h"
#include "track/SoapPiece.h"

namespace {

class FinishTest : public TrackFixture {
  protected:
    void SetUp() override {
        TrackFixture::SetUp();
        MakeLevelPlayer({0, 0, -50});
        finish = SpawnComponent<Finish>("templates/phases/finish.json", {0, 0, 100}, {0, 180, 0});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(finish, nullptr);
        Frame(2);
    }
    eng::Transform& Bucket() { return finish->_finishBucket->transform(); }
    eng::Transform& Debris() { return finish->_soapDebris->transform(); }
    static void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    Finish* finish = nullptr;
};

TEST_F(FinishTest, RegistersItselfWithTheGameManager) {
    EXPECT_EQ(EX_GameManager::Instance()->Finish.Get(), finish);
}

TEST_F(FinishTest, FillRisesOverASecondAndTwoFillsInOneFrameRiseOnce) {
    const glm::vec4 red{1, 0, 0, 1};
    finish->FillFinishBucket(red, 0.2f);
    // Both calls start from the same level of 0, so both aim for 0.2 and the result is not 0.4.
    finish->FillFinishBucket(red, 0.2f);
    RunFor(0.5f);
    // A steady rise would stand at 0.1 after half the time; being above it means the rise is
    // faster at first.
    EXPECT_GT(finish->Liquid()->level(), 0.1f);
    EXPECT_LT(finish->Liquid()->level(), 0.2f);
    ExpectVec(finish->Liquid()->liquidColor(), red);
    RunFor(0.55f);
    EXPECT_NEAR(finish->Liquid()->level(), 0.2f, 1e-5);
    // Foam height and bubble rate follow the level: at 0.2 the foam sits at 0.018 - 0.035 = -0.017
    // and the bubbles come at 5 per second.
    EXPECT_NEAR(finish->_bucketFoamParticle->transform().localPosition.y, 0.2f * 0.09f - 0.035f,
                1e-5);
    EXPECT_NEAR(finish->_bucketBubblesParticle->emission.rateOverTime.AsConstant(), 0.2f * 25,
                1e-3);
}

struct ArriveCase {
    float level;
    float soap;
};
class FinishArrive : public FinishTest, public ::testing::WithParamInterface<ArriveCase> {};

TEST_P(FinishArrive, RecordsTheLevelTimesAHundredAndEmpties) {
    finish->Liquid()->SetLevel(GetParam().level);
    const glm::vec4 green{0.2f, 0.9f, 0.3f, 1};
    finish->Liquid()->SetLiquidColor(green);
    finish->Interact(player);
    // The amount is recorded within the call, before the bucket begins to empty. The 1.25 case
    // gives 125, so a level above 1 is not capped.
    EXPECT_NEAR(player->FinishSoapAmount(), GetParam().soap, 1e-3);
    EXPECT_FALSE(finish->GetComponent<eng::Collider>()->enabled());
    RunFor(1.02f);
    ExpectVec(Bucket().localPosition, {-4, 5, -50});
    // The bucket is tipped by -115 degrees, which is read back as 245 because angles are reported
    // from 0 to 360.
    EXPECT_NEAR(Bucket().localEulerAngles().z, 360 - 115, 0.05f);
    EXPECT_NEAR(finish->Liquid()->level(), 0.0f, 1e-5);
    ExpectVec(Debris().localScale, {10, 1.25f, 2});
    ExpectVec(finish->_soapDebris->GetComponent<eng::Renderer>()->material()->color(), green);
    // A second movement of about a second brings the bucket back upright, so the whole emptying
    // takes just over two seconds.
    RunFor(1.02f);
    ExpectVec(Bucket().localPosition, {-7.5f, 3, -50});
    ExpectVec(Bucket().localEulerAngles(), {0, 0, 0}, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, FinishArrive,
                         ::testing::Values(ArriveCase{0, 0}, ArriveCase{0.37f, 37},
                                           ArriveCase{1.25f, 125}));

TEST_F(FinishTest, CaughtSoapPieceJumpsInAndAddsItsAmountAndColour) {
    eng::GameObject* piece = Spawn("templates/track/soap_piece.json", {-7.5f, 0, 101});
    piece->GetComponent<SoapPiece>()->SoapAmount = 0.3f;
    const glm::vec4 blue{0.1f, 0.3f, 1, 1};
    piece->GetComponent<eng::Renderer>()->material()->SetColor(blue);
    // The reference turns false once the object is destroyed, so the landing can be checked
    // without touching a dead pointer.
    eng::Ref<eng::GameObject> ref = piece;
    Frame(2);
    EXPECT_FALSE(piece->GetComponent<eng::Collider>()->enabled());
    RunFor(0.45f);
    ASSERT_TRUE(ref);
    RunFor(0.1f);
    EXPECT_FALSE(ref);  // landed in the bucket
    // The level starts to rise only when the piece lands, so a further second is needed.
    RunFor(1.05f);
    EXPECT_NEAR(finish->Liquid()->level(), 0.3f, 1e-5);
    ExpectVec(finish->Liquid()->liquidColor(), blue);
}

TEST_F(FinishTest, AfterEmptyingPiecesPassByAndARelayStillRaisesTheLevel) {
    finish->Interact(player);
    RunFor(2.1f);
    eng::GameObject* piece = Spawn("templates/track/soap_piece.json", {-7.5f, 0, 101});
    // Longer than a caught piece needs to land, so a collider still enabled shows that the piece
    // was not taken.
    RunFor(0.7f);
    EXPECT_TRUE(piece->GetComponent<eng::Collider>()->enabled());
    const float recorded = player->FinishSoapAmount();
    finish->FillFinishBucket({1, 1, 1, 1}, 0.4f);
    RunFor(1.05f);
    EXPECT_NEAR(finish->Liquid()->level(), 0.4f, 1e-5);
    EXPECT_EQ(player->FinishSoapAmount(), recorded);
}

}  // namespace
