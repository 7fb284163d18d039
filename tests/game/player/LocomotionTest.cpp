/*
 * Checks how a pointer drag, the ground underfoot and the wall phase turn into the player's
 * position, yaw and velocity. The base fixture builds a player in Play with round tuning values
 * and both forward speeds at zero, and its pointer helpers queue one event and tick one frame, so
 * expected numbers can be worked out by hand. Derived fixtures add a stored sensitivity factor or
 * a ground tile under the player. Tests write the player's fields directly and read the result
 * after a tick, so tuning has to be set before the frame that uses it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PlayerFixture.h"
#include "framework/EX_TimeManager.h"
#include "platform/media/MeshRenderer.h"
#include "platform/services/Haptics.h"
#include "platform/services/StateDump.h"
#include "track/SoapGround.h"
#include "ui/GameSettings.h"

namespace {

// Yaw in (-180, 180].
float SignedYaw(const eng::Transform& t) {
    // Angles above 180 move to the negative side: 333 becomes -27, so a left turn compares as a
    // negative number, while exactly 180 stays 180.
    float y = t.localEulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

class Locomotion : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = Manager();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the player
        // without a null check.
        ASSERT_NE(MakePlayer(), nullptr);
        // Steering tests watch the drag alone.
        player->_speedForward = 0.0f;
        player->_onSoapSpeedForward = 0.0f;
        // A step is drag times gain times kDt * 1000, about 16.67. Gain 1 turns a drag of 0.02
        // into 0.33 units, and the rotation gain of 10 turns it into 3.33 degrees.
        player->_speedSideways = 1.0f;
        player->_rotationSens = 10.0f;
        player->_yRotClamp = 30.0f;
        player->_xPosClamp = 4.0f;
    }
    // Ticking here puts the press in a frame of its own, which the drag needs as its starting
    // point.
    void Press(float fx, float fy) {
        eng::Input::QueuePointerDown(Px(fx, fy));
        Frame();
    }
    void DragTo(float fx, float fy) {
        eng::Input::QueuePointerMove(Px(fx, fy));
        Frame();
    }
    // Lifts at the current pointer position, so the release itself adds no movement.
    void Release() {
        eng::Input::QueuePointerUp(eng::Input::PointerPosition());
        Frame();
    }
    float X() { return player->transform().position().x; }
    EX_GameManager* gm = nullptr;
};

TEST_F(Locomotion, DragMovesSidewaysByMovementTimesGainTimesFrameTime) {
    Press(0.5f, 0.5f);
    EXPECT_TRUE(player->Run().Holding());
    EXPECT_TRUE(player->Run().Running());
    DragTo(0.52f, 0.45f);  // right and down
    // The drag is the earlier pointer position minus the new one, so moving right is negative and
    // the step turns the sign round.
    EXPECT_NEAR(player->_delta.x, -0.02f, 1e-5);
    EXPECT_NEAR(player->_delta.y, 0.05f, 1e-5);  // kept, moves nothing
    EXPECT_NEAR(X(), 0.02f * 1.0f * kDt * 1000.0f, 1e-4);
    EXPECT_NEAR(player->transform().position().y, 0.0f, 1e-6);
    // Yaw turned right, then eased back a tenth in the same frame.
    EXPECT_NEAR(SignedYaw(player->transform()), 0.02f * 10.0f * kDt * 1000.0f * 0.9f, 1e-3);
}

TEST_F(Locomotion, AFrameDragOverFiveHundredthsCountsAsFiveHundredths) {
    // Large enough to pass the yaw limit even with the drag cut to 0.05: 0.05 * 100 * 16.67 is 83
    // degrees, held at 30 and then eased to 27.
    player->_rotationSens = 100.0f;
    Press(0.5f, 0.5f);
    DragTo(0.3f, 0.5f);  // left, a fifth of the screen
    EXPECT_FLOAT_EQ(player->_delta.x, 0.05f);
    EXPECT_NEAR(X(), -0.05f * kDt * 1000.0f, 1e-4);
    // The yaw is clamped to the limit before easing back.
    EXPECT_NEAR(SignedYaw(player->transform()), -30.0f * 0.9f, 1e-3);
}

TEST_F(Locomotion, PressAndMoveInOneFrameGiveNoDrag) {
    eng::Input::QueuePointerDown(Px(0.5f, 0.5f));
    eng::Input::QueuePointerMove(Px(0.6f, 0.5f));
    // Both events arrive in the same tick, so there is no earlier held position to measure the
    // move of 0.1 from.
    Frame();
    EXPECT_EQ(player->_delta, glm::vec3(0.0f));
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(Locomotion, AfterReleaseTheYawEasesBackATenthAFrameAndThePositionStays) {
    Press(0.5f, 0.5f);
    DragTo(0.49f, 0.5f);
    Release();
    EXPECT_FALSE(player->Run().Holding());
    EXPECT_EQ(player->_delta, glm::vec3(0.0f));
    const float x = X();
    const float yaw = SignedYaw(player->transform());
    // The drag turned the body by -1.67 degrees, eased to -1.5 in its own frame. The bound makes
    // sure enough yaw is left for the easing below to stand out from the 1e-3 tolerance.
    ASSERT_LT(yaw, -1.0f);
    Frame();
    EXPECT_NEAR(SignedYaw(player->transform()), yaw * 0.9f, 1e-3);
    Frame();
    EXPECT_NEAR(SignedYaw(player->transform()), yaw * 0.81f, 1e-3);
    EXPECT_EQ(X(), x);
}

TEST_F(Locomotion, DraggingPastTheEdgeStopsExactlyAtTheClamp) {
    Press(0.5f, 0.5f);
    // Eight steps of 0.83 units would add up to 6.67. The fifth already passes 4, and the rest
    // must leave the player on the limit, hence the exact comparison.
    for (int i = 0; i < 8; ++i) DragTo(0.5f + 0.05f * (i + 1), 0.5f);
    EXPECT_EQ(X(), 4.0f);
}

TEST_F(Locomotion, NothingMovesOrSteersWhilePaused) {
    Press(0.5f, 0.5f);
    gm->state = STATE::Pause;
    player->_speedForward = 5.0f;
    // Differs from both zero and the forward speed of 5, so the check shows that a paused frame
    // neither clears nor rewrites the velocity.
    player->_rb->velocity = glm::vec3(0, 0, 3);
    DragTo(0.55f, 0.5f);
    Frame(3);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_EQ(player->_rb->velocity, glm::vec3(0, 0, 3));
}

// The player's steering sensitivity scales a finger's drag and nothing else:
// 1 is the drag as it comes, bit for bit; the bot's pointer is never scaled.
struct SensitivityCase {
    float stored;  // 0: nothing stored
    bool bot;      // the bot drives the pointer
    float scale;   // what the step comes to, against an unscaled drag
};
class Sensitivity : public Locomotion, public ::testing::WithParamInterface<SensitivityCase> {
  protected:
    // One press and one frame's drag a fiftieth of the screen to the right.
    void SteerOnce() {
        Press(0.5f, 0.5f);
        DragTo(0.52f, 0.5f);
    }
};

TEST_P(Sensitivity, ScalesAFingersDragButNotTheBots) {
    const SensitivityCase c = GetParam();
    // The factor must be in the store before Load reads it. A case with 0 leaves the key unset and
    // so covers the default.
    if (c.stored > 0.0f) eng::Prefs::SetFloat("SteerSensitivity", c.stored);
    GameSettings::Load();
    // Declared outside the condition so that the bot's steering lasts through SteerOnce and the
    // checks, not just to the end of the if.
    std::optional<GameSettings::BotSteering> bot;
    if (c.bot) bot.emplace();
    SteerOnce();
    const float d = player->_delta.x;
    EXPECT_NEAR(d, -0.02f, 1e-5f);  // the drag itself is the finger's own
    // The player's own formula, which takes no sensitivity factor, supplies the base values: 0.33
    // units and 3.33 degrees. A factor of 2 then means 0.67 units and, after easing, 6 degrees.
    const float step = PlayerController::SteerStep(d, player->_speedSideways, kDt);
    const float turn = PlayerController::SteerStep(d, player->_rotationSens, kDt);
    if (c.scale == 1.0f) {
        EXPECT_EQ(X(), step);  // bit for bit
    } else {
        EXPECT_NEAR(X(), step * c.scale, 1e-5f);
    }
    EXPECT_NEAR(SignedYaw(player->transform()), turn * c.scale * 0.9f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Factors, Sensitivity,
                         ::testing::Values(SensitivityCase{0.0f, false, 1.0f},
                                           SensitivityCase{1.0f, false, 1.0f},
                                           SensitivityCase{2.0f, false, 2.0f},
                                           SensitivityCase{0.5f, false, 0.5f},
                                           SensitivityCase{2.0f, true, 1.0f},
                                           // A damaged save's factor reads as 1.
                                           SensitivityCase{9.0f, false, 1.0f}));

TEST_F(Locomotion, VelocityFollowsTheGroundAndTheWall) {
    player->_speedForward = 8.0f;
    player->_onSoapSpeedForward = 5.0f;
    player->_secondPhaseSpeedDown = 3.0f;
    Frame(2);
    EXPECT_EQ(player->_rb->velocity, glm::vec3(0.0f));  // no run yet
    player->StartRun();
    Frame(2);
    EXPECT_NEAR(player->_rb->velocity.z, 8.0f, 1e-5);
    player->_onSoap = true;
    player->transform().SetPosition({0, 0, 100});  // away from any ground
    player->_onSoap = true;
    // A whole frame away from any ground would clear the soap flag, so the fixed step is called on
    // its own, with no leftover fixed time.
    eng::Engine::Get().time.fixedAccumulator = 0.0;
    player->OnFixedStep();
    EXPECT_NEAR(player->_rb->velocity.z, 5.0f, 1e-5);
    player->_secondPhase = true;
    player->OnFixedStep();
    // The wall takes precedence over the soap speed of 5, and its speed enters with a minus sign.
    EXPECT_NEAR(player->_rb->velocity.z, -3.0f, 1e-5);
}

// On the wall a drag moves z instead of x, and the yaw goes to the first child with the opposite
// sign while the root keeps its heading. A drag of 0.01 gives 0.17 units and -1.5 degrees.
TEST_F(Locomotion, WallSteeringMovesAlongZTurnsTheBodyAndClampsAroundTheStandPoint) {
    player->_secondPhase = true;
    player->_secondPhaseSpeedSideways = 1.0f;
    player->_secondPhaseSpeedDown = 0.0f;
    player->SecondPhasePosZ = 0.0f;
    Press(0.5f, 0.5f);
    DragTo(0.51f, 0.5f);
    EXPECT_NEAR(player->transform().position().z, 0.01f * kDt * 1000.0f, 1e-4);
    EXPECT_EQ(X(), 0.0f);
    eng::Transform& body = *player->transform().GetChild(0);
    EXPECT_NEAR(SignedYaw(body), -0.01f * 10.0f * kDt * 1000.0f * 0.9f, 1e-3);
    EXPECT_NEAR(SignedYaw(player->transform()), 0.0f, 1e-4);
    // Far out of range, so the next frame brings z back to 8 units from the stand point at 0.
    player->transform().SetPosition({0, 0, 20});
    Frame();
    EXPECT_EQ(player->transform().position().z, 8.0f);
}

class GroundRay : public Locomotion {
  protected:
    void OnGround(const char* tpl) {
        ground = MakeGround(tpl, {0, 0, 0});
        ASSERT_NE(ground, nullptr);
        ground->GetComponent<SoapGround>()->SetGround();  // as the level designer leaves it
        player->StartRun();
    }
    float SparkleRate() { return player->_soapSparkleParticle->emission.rateOverTime.AsConstant(); }
    eng::GameObject* ground = nullptr;
};

TEST_F(GroundRay, OnSoapTheMatchingColumnFillsAndTakesTheGroundColour) {
    OnGround("templates/soap_ground_strength.json");
    Frame();
    EXPECT_TRUE(player->_onSoap);
    EXPECT_EQ(player->_soaps[0].SoapType, SoapGroundType::Strength);
    // A frame on soap adds a tenth of its duration, so at this rate a column goes from 0 to 1 in
    // ten seconds.
    EXPECT_NEAR(player->_soaps[0].SoapAmount, kDt / 10.0f, 1e-6);
    EXPECT_EQ(player->CurrentSoapColor,
              ground->GetComponent<eng::Renderer>()->sharedMaterial()->color());
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::SoftImpact), 1);
    EXPECT_FLOAT_EQ(SparkleRate(), 3.0f);
}

TEST_F(GroundRay, OnDirtNothingIsCollectedAndTheSoapFlagStays) {
    OnGround("templates/soap_ground_size.json");
    ground->GetComponent<SoapGround>()->Type = SoapGroundType::Dirt;
    // Preset to true so that a flag left alone can be told from one that was cleared.
    player->_onSoap = true;
    Frame();
    EXPECT_TRUE(player->_onSoap);
    EXPECT_EQ(player->_soaps[0].SoapAmount, 0.0f);
    EXPECT_EQ(player->_soaps[0].SoapType, SoapGroundType::Null);
}

TEST_F(GroundRay, OffTheGroundSoapEndsSparklesFadeAndTheHintHides) {
    OnGround("templates/soap_ground_size.json");
    Frame();
    ASSERT_TRUE(player->_onSoap);
    player->Stack().SetNeedsSoap(true);
    player->transform().SetPosition({0, 0, 50});
    Frame();
    EXPECT_FALSE(player->_onSoap);
    EXPECT_FALSE(player->Stack().NeedsSoap());
    // One frame takes off 5/60 of the rate, so 3 becomes 2.75.
    EXPECT_NEAR(SparkleRate(), 3.0f - 3.0f * kDt * 5.0f, 1e-4);
}

TEST_F(GroundRay, LeavingDirtFadesTheSprayThenParksItASecondLater) {
    player->StartRun();
    // No ground is placed in this test, so the first frame clears the flag set by hand and starts
    // the fade.
    player->_onDirt = true;
    eng::ParticleSystem& dirt = *player->_dirtParticle;
    dirt.gameObject().SetActive(true);
    dirt.emission.rateOverTime.SetConstant(12.0f);
    Frame();
    EXPECT_FALSE(player->_onDirt);
    // That makes 32 frames, about 0.53 s: the rate has reached zero, but the object is still
    // active.
    Frame(31);
    EXPECT_NEAR(dirt.emission.rateOverTime.AsConstant(), 0.0f, 1e-5);
    EXPECT_TRUE(dirt.gameObject().activeSelf());
    // After 62 frames, just over a second, the object is off. Its rate is 30 rather than the 12
    // set above, so the fade leaves no zero rate behind for the next use.
    Frame(30);
    EXPECT_FALSE(dirt.gameObject().activeSelf());
    EXPECT_EQ(dirt.emission.rateOverTime.AsConstant(), 30.0f);
}

TEST_F(Locomotion, StateDumpReportsThePlayer) {
    player->_soaps[1].SoapType = SoapGroundType::Size;
    // 0.25 and the experience of 4 have exact binary forms, so the dump can be compared with plain
    // equality.
    player->_soaps[1].SoapAmount = 0.25f;
    player->Tier().SetExperience(4.0f);
    const nlohmann::json d = eng::StateDump::Collect()["player"];
    EXPECT_EQ(d["tier"], 0);
    EXPECT_EQ(d["size"], 1.0f);
    EXPECT_EQ(d["strength"], 1.0f);
    EXPECT_EQ(d["exp"], 4.0f);
    EXPECT_EQ(d["position"].size(), 3u);
    EXPECT_TRUE(d.contains("yaw"));
    EXPECT_EQ(d["soaps"][1]["SoapType"], "Size");
    EXPECT_EQ(d["soaps"][1]["SoapAmount"], 0.25f);
}

}  // namespace
