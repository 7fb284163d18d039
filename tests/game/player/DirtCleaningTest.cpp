/*
 * Tests what happens to the ground and the soap stack under the player's squeegee. The dirt tests
 * grow a stack, let frames pass and follow one chain: the ground takes a snapshot of the soap
 * amount, the soap wears down against it, money ticks in, and the hint appears when the soap is
 * gone. The brush tests press vertices of a soap ground and check that only that ground's own mesh
 * changes. Both rely on the contacts fixture for a started player and camera.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ContactsFixture.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/PaintableTexture.h"
#include "platform/media/Primitives.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "player/PaintSpheres.h"
#include "track/SoapGround.h"

namespace {

class DirtCleaning : public ContactsFixture {
  protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        eng::GameObject* go = MakeGround("templates/track/dirt_ground.json", glm::vec3(0.0f));
        ASSERT_NE(go, nullptr);
        ground = go->GetComponent<SoapGround>();
        texture = go->GetComponent<eng::PaintableTexture>();
        // One unit of money per tick, so the amount earned can be read as a number of ticks.
        SetMoneyEarn(1.0f);
    }
    float Earned() { return EX_GameManager::Instance()->LevelEarnedMoney(); }
    float SideX(int c) { return Column(c).SideSoaps[0]->transform().localScale.x; }
    float MidX(int c) { return Column(c).MidSoap->transform().localScale.x; }

    SoapGround* ground = nullptr;
    eng::PaintableTexture* texture = nullptr;
};

TEST_F(DirtCleaning, AFullColumnCleansForUnderFiveSecondsThenTheHintShows) {
    Grow(0, 1.0f);
    // The full sizes must be read before the first frame, because that frame already wears the
    // soap down.
    const float side = SideX(0), mid = MidX(0);
    Frame();
    EXPECT_TRUE(ground->SoapAmountCalculated);
    EXPECT_FLOAT_EQ(player->Dirt().Amount(), 1.0f);
    EXPECT_TRUE(player->Ground().OnDirt());
    EXPECT_FALSE(player->Stack().NeedsSoap());
    EXPECT_TRUE(texture->enabled());
    EXPECT_TRUE(player->_dirtParticle->gameObject().activeSelf());
    EXPECT_TRUE(player->SparkleRoutine().Running());
    EXPECT_FLOAT_EQ(Earned(), 1.0f);  // the first tick pays at once

    RunFor(1.0f);
    const float amount = Column(0).SoapAmount;
    // The 61 frames are the first one plus the 60 that RunFor adds. At 0.2 per second they use
    // about 0.203, leaving roughly 0.797.
    EXPECT_NEAR(amount, 1.0f - 61 * kDt / 5.0f, 1e-4);  // 0.2 per second
    EXPECT_NEAR(SideX(0), amount * side, 1e-4);         // the side blocks shrink first
    EXPECT_EQ(MidX(0), mid);
    // Payments fall at the first contact and 0.75 s later; the third is not due until 1.5 s.
    EXPECT_FLOAT_EQ(Earned(), 2.0f);  // ticks every 0.75 s

    int frames = 0;
    // The frame limit ends the loop even if the soap never runs out, and the checks below then
    // fail.
    while (Column(0).SoapAmount > 0.0f && frames < 600) {
        Frame();
        ++frames;
    }
    // Wearing all the way to 0 would take 5 s. The column is dropped earlier, with a little soap
    // still in it.
    EXPECT_LT(61 + frames, int(5.0f / kDt));  // cleared when the mid soap reached 0.1
    EXPECT_EQ(MidX(0), 0.0f);
    EXPECT_EQ(SideX(0), 0.0f);
    EXPECT_EQ(Column(0).SoapType, SoapGroundType::Null);

    // Counts so far are kept, so only what the next ten frames add is compared: one medium impact
    // for each frame without soap.
    const int medium = eng::Haptics::Count(eng::HapticPreset::MediumImpact);
    const float earned = Earned();
    Frame(10);  // need-soap frames
    EXPECT_TRUE(player->Stack().NeedsSoap());
    EXPECT_TRUE(player->_needSoapUi->activeSelf());
    EXPECT_FALSE(texture->enabled());
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::MediumImpact), medium + 10);
    EXPECT_FALSE(player->MoneyRoutine().Running());
    EXPECT_FALSE(player->SparkleRoutine().Running());
    EXPECT_FLOAT_EQ(player->_dirtParticle->emission.rateOverTime.AsConstant(), 0.0f);
    // One second is longer than the 0.75 s between payments, so a money routine still running
    // would show up here.
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(Earned(), earned);
}

TEST_F(DirtCleaning, WithoutSoapNothingIsEarnedAndTheDirtTakesNoPaint) {
    Frame();
    EXPECT_TRUE(player->Stack().NeedsSoap());
    EXPECT_FALSE(texture->enabled());
    EXPECT_TRUE(player->_needSoapUi->activeSelf());
    EXPECT_FALSE(player->MoneyRoutine().Running());
    EXPECT_FALSE(player->SparkleRoutine().Running());
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::MediumImpact), 1);
    RunFor(1.0f);
    EXPECT_EQ(Earned(), 0.0f);
}

// Only column 1 holding soap at the snapshot: the player's soap amount is 0, and
// with no reference the stack counts as spent (ratio 0), never a division by zero.
TEST_F(DirtCleaning, NoSoapAtTheSnapshotGivesRatioZeroAndClearsTheStack) {
    Grow(1, 0.6f, SoapGroundType::Strength);
    Frame();
    EXPECT_EQ(player->Dirt().Amount(), 0.0f);
    EXPECT_EQ(player->DirtRatio(), 0.0f);
    // Column 1 held 0.6, yet it is emptied too: a ratio of 0 clears both columns, not just the one
    // that was measured.
    Frame(4);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(Column(c).SoapAmount, 0.0f);
        EXPECT_EQ(MidX(c), 0.0f);
        EXPECT_EQ(SideX(c), 0.0f);
        // Dividing zero by zero in floats raises no error but gives NaN, which would pass quietly
        // into the particle settings, so it has to be looked for explicitly.
        EXPECT_FALSE(std::isnan(Column(c).BubblesParticles[1]->GetBurst(0).count.AsConstant()));
        EXPECT_FALSE(std::isnan(Column(c).SoapParticles[0]->emission.rateOverTime.AsConstant()));
    }
    Frame();
    EXPECT_TRUE(player->Stack().NeedsSoap());
}

// The ray under the squeegee reaches the patch before the player's collider does.
TEST_F(DirtCleaning, TheSnapshotComesBeforeAnyCleaningWhenTheRayArrivesFirst) {
    Grow(0, 1.0f);
    const float side = SideX(0);
    player->transform().SetPosition(
        {0.0f, 0.0f, -10.7f});  // squeegee over the edge, collider short of it
    Frame(5);
    EXPECT_TRUE(player->Ground().OnDirt());
    EXPECT_TRUE(ground->SoapAmountCalculated);
    EXPECT_FLOAT_EQ(player->Dirt().Amount(), 1.0f);
    // Five frames of ordinary wear cost under 2 percent. A larger loss would mean the soap was
    // worn before the snapshot existed, when the ratio is still 0.
    EXPECT_GT(SideX(0), 0.9f * side);
}

struct RatioCase {
    float total, a0, a1, ratio;
};
class DirtRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(DirtRatio, SoapAmountOverTheSnapshotOrZeroWithoutOne) {
    // A bare player outside the engine is enough, because the ratio needs only the two soap
    // amounts and the snapshot. The columns are made by hand as no template fills them.
    PlayerController p;
    p._soaps.resize(2);
    // Only the last argument, the total, matters to the ratio; the four vectors are left at zero.
    p.Dirt().Take(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f),
                  GetParam().total);
    p._soaps[0].SoapAmount = GetParam().a0;
    p._soaps[1].SoapAmount = GetParam().a1;
    EXPECT_FLOAT_EQ(p.DirtRatio(), GetParam().ratio);
}

// Only column 0 is divided by the snapshot: 0.4 and 0.4 over 0.8 give 0.5, where counting both
// would give 1. With a snapshot of 0 the answer is 0 whatever the columns hold.
INSTANTIATE_TEST_SUITE_P(Table, DirtRatio,
                         ::testing::Values(RatioCase{1.0f, 0.5f, 0.0f, 0.5f},
                                           RatioCase{0.8f, 0.4f, 0.4f, 0.5f},
                                           RatioCase{0.0f, 0.0f, 0.6f, 0.0f},
                                           RatioCase{0.0f, 0.5f, 0.0f, 0.0f},
                                           RatioCase{0.0f, 0.0f, 0.0f, 0.0f}));

TEST_F(DirtCleaning, AGroundIsMeasuredOnceAndLeavingKeepsTheReducedStack) {
    Grow(0, 1.0f);
    eng::Collider& collider = *ground->GetComponent<eng::Collider>();
    player->OnTriggerEnter(collider);
    EXPECT_FLOAT_EQ(player->Dirt().Amount(), 1.0f);
    // Lowered between the two contacts, so measuring again would give 0.4 instead of the 1.0
    // expected.
    Column(0).SoapAmount = 0.4f;
    player->OnTriggerEnter(collider);  // met again: not measured again
    EXPECT_FLOAT_EQ(player->Dirt().Amount(), 1.0f);
}

// Sets up two grounds whose filters share one mesh, with a brush to press them. Since both start
// from the same asset, a press that wrote to it would show on the other ground and in the shared
// copy kept here.
class PressingBrush : public ContactsFixture {
  protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        shared = eng::MakePrimitive("plane");
        groundObject = MakeGroundObject({0.0f, 0.0f, 30.0f});
        other = MakeGroundObject({0.0f, 0.0f, 60.0f});
        brush = eng::Engine::Get().CreateObject("Brush")->AddComponent<PaintSpheres>();
        Frame();  // started: the layer comes from the player
    }
    eng::GameObject* MakeGroundObject(const glm::vec3& at) {
        eng::GameObject* go = eng::Engine::Get().CreateObject("Ground");
        go->layer = 8;
        go->tag = "SoapGround";
        go->transform().SetPosition(at);
        go->AddComponent<eng::MeshFilter>()->SetSharedMesh(shared);
        go->AddComponent<eng::MeshCollider>()->SetMesh(eng::MakePrimitive("plane"));
        return go;
    }
    // Finds a vertex by its place, so the tests need not know the order of the mesh's vertices. It
    // returns -1 when none is there, which must be checked before the result is used as an index.
    int VertexAt(const glm::vec3& local) {
        for (int i = 0; i < int(shared->vertices.size()); ++i)
            if (glm::distance(shared->vertices[i], local) < 1e-4f) return i;
        return -1;
    }
    const eng::Mesh& Own() { return *groundObject->GetComponent<eng::MeshFilter>()->mesh(); }

    eng::MeshPtr shared;
    eng::GameObject* groundObject = nullptr;
    eng::GameObject* other = nullptr;
    PaintSpheres* brush = nullptr;
};

TEST_F(PressingBrush, PressesTheVertexWithinReachOnTheGroundsOwnMesh) {
    EXPECT_EQ(brush->_soapGroundLayer.value, player->SoapGroundLayer.value);
    // The ground stands at z 30, so the brush is at (1.05, 0.1, 2) in its space, just beside the
    // vertex at (1, 0, 2).
    brush->transform().SetPosition({1.05f, 0.1f, 32.0f});
    const int i = VertexAt({1.0f, 0.0f, 2.0f});
    ASSERT_GE(i, 0);
    brush->MeshDeformation();
    EXPECT_NEAR(Own().vertices[i].y, -0.001f, 1e-6);
    brush->MeshDeformation();
    // Each press moves the vertex 1 percent of the remaining way to -0.1. From 0 that gives
    // -0.001, and from there 0.01 * -0.099 more, about -0.00199.
    EXPECT_NEAR(Own().vertices[i].y, -0.001f + (-0.1f + 0.001f) * 0.01f, 1e-6);
    EXPECT_EQ(shared->vertices[i].y, 0.0f);  // the shared asset and the other ground keep theirs
    EXPECT_FALSE(other->GetComponent<eng::MeshFilter>()->HasOwnMesh());
}

TEST_F(PressingBrush, NoVertexWithinReachPressesVertexZero) {
    // Halfway between neighbouring vertices on both axes, about 0.7 from the nearest, which is out
    // of reach.
    brush->transform().SetPosition({0.5f, 0.1f, 30.5f});
    brush->MeshDeformation();
    EXPECT_NEAR(Own().vertices[0].y, -0.001f, 1e-6);
    // The assert stops at the first vertex that moved instead of reporting each one.
    for (int i = 1; i < Own().vertexCount(); ++i) ASSERT_EQ(Own().vertices[i].y, 0.0f) << i;
}

}  // namespace

namespace {

// The brush under the player's squeegee, as the player template places it.
TEST_F(ContactsFixture, TheSqueegeeBrushPressesTheSoapGroundUnderIt) {
    eng::GameObject* soapGround = MakeGround("templates/soap_ground_size.json", glm::vec3(0.0f));
    ASSERT_NE(soapGround, nullptr);
    // Placed where the squeegee's brush can touch it as well as the player; its counter tells how
    // many contacts reached the player.
    eng::GameObject* box = MakeBox("Touch", {0.0f, 0.5f, 0.9f}, {3.0f, 1.0f, 1.0f});
    auto* touch = box->AddComponent<KnockingObject>();
    Frame(10);
    auto* filter = soapGround->GetComponent<eng::MeshFilter>();
    ASSERT_TRUE(filter->HasOwnMesh());
    // Starting from 0, the height of an untouched ground, the value can only drop if some vertex
    // was pressed down.
    float lowest = 0.0f;
    for (const glm::vec3& v : filter->mesh()->vertices) lowest = std::min(lowest, v.y);
    EXPECT_LT(lowest, 0.0f);
    // The brush has a body of its own: its contacts do not reach the player.
    EXPECT_EQ(touch->interactions, 1);
}

}  // namespace
