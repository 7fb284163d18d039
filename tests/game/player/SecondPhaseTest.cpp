/*
 * Follows the player through the wall phase: taking the wall, waiting for the tap, sliding down,
 * and returning to the track. The main test runs these stages in order on one wall, and each stage
 * relies on the state left by the one before. The body's constraints show which stage is active,
 * since height is frozen while waiting and after the end contact but free during the descent. The
 * remaining tests cover repeated walls, an end contact off a wall, and the sideways push from
 * hitting a wall's side.
 */
#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "phases/PhaseEnd.h"
#include "phases/SecondPhaseController.h"
#include "phases/SecondPhaseHint.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace {

using eng::RigidbodyConstraints;

class SecondPhase : public ContactsFixture {
  protected:
    // The level is written after the wall is built and is picked up when the wall starts, so a
    // caller has to tick a frame before relying on it. EXPECT is used because the ASSERT macros
    // need a function returning void.
    SecondPhaseController* MakeWall(float z, int level) {
        eng::LoadContext ctx("test");
        auto tpl = eng::LoadTemplate("templates/phases/second_phase_wall.json", ctx);
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        eng::GameObject* go =
            eng::Instantiate(tpl, {0.0f, 0.0f, z}, eng::EulerToQuat(glm::vec3(0.0f)));
        auto* wall = go->GetComponent<SecondPhaseController>();
        wall->_squeegeeLevel = level;
        return wall;
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
    }
};

TEST_F(SecondPhase, AWallIsTakenDescendedAndLeftToTheTrackCentre) {
    SecondPhaseController* wall = MakeWall(20.0f, 2);
    Frame();  // the wall starts at its level: tier 2
    Grow(0, 0.6f);
    player->StartRun();
    // Gives the run five seconds to reach the wall at z = 20.
    for (int i = 0; i < 300 && !player->Phase().OnWall(); ++i) Frame();
    ASSERT_TRUE(player->Phase().OnWall());

    // Taken: the wall's tier (not stored), the stack poured away, foam on.
    EXPECT_EQ(player->CurrentSqueegee(), player->_squeegees[1]);
    EXPECT_TRUE(player->_squeegees[1].Squeegee->activeSelf());
    EXPECT_FALSE(player->_squeegees[0].Squeegee->activeSelf());
    EXPECT_FALSE(eng::Prefs::HasKey("CurrentSqueegee"));
    EXPECT_EQ(Column(0).SoapType, SoapGroundType::Null);
    ASSERT_TRUE(player->_foamParticle->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(player->_foamParticle->GetBurst(0).count.AsConstant(),
                    player->_squeegees[1].FoamParticleBurst);
    EXPECT_EQ(player->_foamParticle->shape.scale,
              glm::vec3(player->_squeegees[1].FoamParticleScale, 0.1f, 0.1f));
    EXPECT_FLOAT_EQ(player->SecondPhasePosZ(), wall->_playerPos->transform().position().z);

    RunFor(1.0f);  // moved onto the stand point, the camera swung to the side; waiting
    const glm::vec3 stand = wall->_playerPos->transform().position();
    ExpectNear(player->transform().position(), stand, 1e-3f);
    ExpectNear(camera->transform().localPosition, {12.0f, 0.3f, 0.0f}, 1e-4f);
    // With its height frozen the player can't slide down before the tap, which lifts that flag and
    // keeps the rotation lock.
    EXPECT_EQ(player->Body()->constraints,
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    EXPECT_FALSE(player->SparkleRoutine().Running());
    EXPECT_EQ(Column(0).SoapAmount, 0.0f);

    // The tap on the wall's hint starts the descent.
    wall->GetComponent<SecondPhaseHint>()->StartSecondPhaseButton();
    EXPECT_EQ(player->Body()->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(player->SparkleRoutine().Running());
    RunFor(1.0f);
    EXPECT_LT(player->transform().position().y, stand.y - 2.0f);
    EXPECT_TRUE(player->MoneyRoutine().Running());  // scrubbing the wall pays
    EXPECT_GT(EX_GameManager::Instance()->LevelEarnedMoney(), 0.0f);

    // Down to the armed "PhaseEnd": height frozen at once, back on the track 0.5 s later.
    for (int i = 0; i < 900 && player->Body()->constraints == RigidbodyConstraints::FreezeRotation;
         ++i)
        Frame();
    // Free height marks the descent, so the loop above ends as soon as the end contact freezes it
    // again, or after 15 seconds.
    ASSERT_EQ(player->Body()->constraints,
              RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    EXPECT_TRUE(player->Phase().OnWall());
    // Just past the half-second delay between the freeze and leaving the wall.
    RunFor(0.52f);
    EXPECT_FALSE(player->Phase().OnWall());
    EXPECT_FALSE(player->_foamParticle->gameObject().activeSelf());
    // Together with the 0.52 s above this is 1.26 s after the freeze, enough for the move and the
    // camera swing to finish. The wall stands at z = 20, so the exit lies at 20 + 35 = 55.
    RunFor(0.74f);
    // At the track centre 35 units past the wall section (less a frame's run since).
    ExpectNear(player->transform().position(), {0.0f, 0.0f, 55.0f}, 0.3f);
    ExpectNear(player->transform().localEulerAngles(), glm::vec3(0.0f), 1e-3f);
    EXPECT_EQ(player->transform().GetChild(0)->localEulerAngles(), glm::vec3(0.0f));
    ExpectNear(camera->transform().localPosition, {2.03f, 7.65f, -6.14f}, 1e-4f);
    // Angles read back from 0 to 360, so a yaw of -11.108 is compared as 348.892.
    ExpectNear(camera->transform().localEulerAngles(), {32.884f, 360.0f - 11.108f, 0.0f}, 1e-3f);
    EXPECT_FALSE(player->MoneyRoutine().Running());  // no ground here: both routines stopped
    EXPECT_FALSE(player->SparkleRoutine().Running());
}

TEST_F(SecondPhase, ASecondWallCannotReplaceTheFirstAndPhaseEndOffAWallDoesNothing) {
    player->PassSecondPhase(1);
    // The first wall still holds the player, so level 3 is ignored; otherwise the current squeegee
    // would be entry 2.
    player->PassSecondPhase(3);
    EXPECT_EQ(player->CurrentSqueegee(), player->_squeegees[0]);

    player->Phase().LeaveWall();
    // Read after leaving the wall, so the comparison covers just the contact with the box.
    const RigidbodyConstraints before = player->Body()->constraints;
    MakeBox("PhaseEnd", player->transform().position() + glm::vec3(0, 1, 0), glm::vec3(4.0f),
            "PhaseEnd")
        ->AddComponent<PhaseEnd>();
    // 0.67 s, longer than the half-second delay of an end contact on a wall, so a delayed effect
    // would show as well.
    Frame(40);
    EXPECT_EQ(player->Body()->constraints, before);
}

struct PushCase {
    float playerX, wallX, pushed;
};
class WallPush : public ContactsFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(WallPush, AWallPushesThePlayerTwoUnitsAwayFromItsSide) {
    Manager(STATE::Pause);
    player->transform().SetPosition({GetParam().playerX, 0.0f, 0.0f});
    eng::GameObject* wall = eng::Engine::Get().CreateObject("Wall");
    wall->tag = "Wall";
    wall->transform().SetPosition({GetParam().wallX, 0.0f, 0.0f});
    // The contact is filled in by hand and passed straight to the handler, so the case needs no
    // colliders or physics step.
    eng::Collision hit;
    hit.gameObject = wall;
    hit.transform = &wall->transform();
    player->OnCollisionEnter(hit);
    RunFor(0.55f);
    EXPECT_NEAR(player->transform().position().x, GetParam().playerX + GetParam().pushed, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, WallPush,
                         ::testing::Values(PushCase{1.0f, 0.0f, 2.0f}, PushCase{-1.0f, 0.0f, -2.0f},
                                           PushCase{0.0f, 0.0f, -2.0f},
                                           PushCase{3.0f, 4.5f, -2.0f}));

// A second hit starts a new push of 2 units from the current position. It neither finishes the old
// one, which would end at 2, nor adds both in full, which would end at 4.
TEST_F(SecondPhase, ASecondWallHitReplacesThePushFromWhereThePlayerIs) {
    Manager(STATE::Pause);
    eng::GameObject* wall = eng::Engine::Get().CreateObject("Wall");
    wall->transform().SetPosition({-5.0f, 0.0f, 0.0f});
    player->HitWall(&wall->transform());
    RunFor(0.25f);
    const float midway = player->transform().position().x;
    // Confirms that the first push is well under way, so the second hit really interrupts it.
    EXPECT_GT(midway, 0.5f);
    player->HitWall(&wall->transform());
    RunFor(0.55f);
    EXPECT_NEAR(player->transform().position().x, midway + 2.0f, 1e-4);
}

}  // namespace
