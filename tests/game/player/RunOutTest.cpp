/*
 * Tests the end of a level, where touching the soap debris regrows the stack and then drains it
 * until the game is won, and the timed routines that pay money and leave sparkles. The run-out
 * tests tick frames until the state leaves Play and then look at what stopped it. The routine
 * tests hold the game paused and count frames against each routine's period, at 60 frames to a
 * second. A started routine is handed to its keeper on the player, and the same keeper stops it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ContactsFixture.h"
#include "phases/SoapDebris.h"
#include "platform/core/Time.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace {

class RunOut : public ContactsFixture {
  protected:
    // Frames until the game leaves Play (at most `cap`).
    int FramesUntilStopped(int cap = 2000) {
        // Returns the cap if play doesn't end, and 0 if the game isn't in Play to begin with.
        // Callers check for Win afterwards to tell a finish from a timeout.
        int n = 0;
        while (EX_GameManager::Instance()->state == STATE::Play && n < cap) {
            Frame();
            ++n;
        }
        return n;
    }
};

TEST_F(RunOut, TheSoapDebrisRegrowsTheStackAndTheRunOutEndsInOneWin) {
    const glm::vec4 colour(0.2f, 0.6f, 1.0f, 1.0f);
    eng::GameObject* debris =
        MakeBox("SoapDebris", {0.0f, 1.0f, 3.0f}, {10.0f, 2.0f, 2.0f}, "SoapDebris");
    debris->AddComponent<SoapDebris>();
    auto material = std::make_shared<eng::Material>();
    material->SetColor(colour);
    debris->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    // This amount is what the run-out starts from, as the checks against 37 show.
    player->TakeFinishSoap(37.0f);
    Grow(0, 0.3f);  // arriving with some soap: the stack is not at scale 0 when the run-out starts
    Grow(1, 0.3f);
    player->StartRun();

    for (int i = 0; i < 120 && !player->Phase().InRunOut(); ++i) Frame();
    ASSERT_TRUE(player->Phase().InRunOut());
    EXPECT_FALSE(debris->GetComponent<eng::Collider>()->enabled());
    RunFor(0.5f);
    // Half a second at that rate takes off about 0.17, leaving roughly 36.83.
    EXPECT_GT(player->RunOut().Left(), 36.5f);  // from 37, a third per second
    EXPECT_LT(player->RunOut().Left(), 37.0f);
    EXPECT_LT(debris->transform().localScale.x, 1.0f);
    const glm::vec4 mid = Column(0).MidSoap->GetComponent<eng::Renderer>()->material()->color();
    EXPECT_GT(mid.b, 0.5f);  // turning towards the debris colour

    const int frames = FramesUntilStopped();
    EXPECT_GT(frames, 30);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
    EXPECT_LE(Column(0).MidSoap->transform().localScale.x, 0.01f);
    EXPECT_EQ(player->Body()->velocity, glm::vec3(0.0f));
    // Two more seconds would show a repeated win as a second haptic or a level above 1.
    Frame(120);  // nothing more happens once stopped
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::Success), 1);
    EXPECT_EQ(eng::Prefs::GetInt("level", 0), 1);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
}

// Arriving at the debris with an empty stack still gives a run-out: the first
// run-out step waits for the regrow to have been applied once.
TEST_F(RunOut, AnEmptyStackAtTheDebrisIsRegrownBeforeTheRunOut) {
    // Placed over the player's start, so the first frame makes contact without a run.
    MakeBox("SoapDebris", {0.0f, 1.0f, 0.0f}, {10.0f, 2.0f, 2.0f}, "SoapDebris")
        ->AddComponent<SoapDebris>();
    player->TakeFinishSoap(50.0f);
    Frame();
    EXPECT_TRUE(player->Phase().InRunOut());
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Play);
    Frame(10);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Play);
    // The stack counts as used up at a scale of 0.01 in the test above, so a larger value means
    // the regrow has taken effect.
    EXPECT_GT(Column(0).MidSoap->transform().localScale.x, 0.01f);
    const int frames = FramesUntilStopped();
    EXPECT_GT(frames, 30);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::Success), 1);
}

// A fuller finish bucket makes a longer run-out; an empty one ends it at once.
TEST_F(RunOut, LastsLongerTheMoreSoapTheFinishHeld) {
    // The order must stay ascending, because each run has to outlast the one before it.
    const float amounts[] = {0.0f, 5.0f, 37.0f, 100.0f};
    int previous = 0;
    for (float amount : amounts) {
        // The last pass ended in Pause, and outside Play the frame count would be 0 at once.
        EX_GameManager::Instance()->state = STATE::Play;
        Grow(0, 1.0f);
        Grow(1, 1.0f);
        player->TakeFinishSoap(amount);
        // No debris is touched here, so the remaining amount is set by hand before the run-out
        // begins.
        player->RunOut().SetLeft(amount);
        player->Phase().BeginRunOut(-1);
        const int frames = FramesUntilStopped();
        EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win) << amount;
        if (amount == 0.0f)
            EXPECT_EQ(frames, 1);
        else
            EXPECT_GT(frames, previous) << amount;
        previous = frames;
        EX_GameManager::Instance()->state = STATE::Pause;
    }
}

class MoneyRoutine : public ContactsFixture {
  protected:
    void SetUp() override {
        ContactsFixture::SetUp();
        Manager(STATE::Pause);  // the player's own frame step stays out of the way
        // With the income factor of 1.25 below, each payment comes to 2.5, the step between the
        // totals in the tests.
        SetMoneyEarn(2.0f);
        EX_GameManager::Instance()->Income(1.25f);
    }
    std::vector<eng::Text*> Labels() {
        std::vector<eng::Text*> out;
        // Looks through all objects rather than the roots, because labels that ride with the
        // player are its children. The list is gathered anew for each check, as faded labels go
        // away.
        for (const auto& go : eng::Engine::Get().AllObjects())
            if (go->name == "Money")
                if (auto* t = go->GetComponentInChildren<eng::Text>(true)) out.push_back(t);
        return out;
    }
    float Earned() { return EX_GameManager::Instance()->LevelEarnedMoney(); }
};

TEST_F(MoneyRoutine, PaysAtOnceThenEveryPeriodOfRealTimeUntilStopped) {
    eng::Time::SetTimeScale(3.0f);  // the waits count real seconds
    // The routine runs up to its first wait as it starts, so the first payment is there before any
    // frame.
    player->MoneyRoutine().Keep(
        player->StartRoutine(player->EarnMoneyCoroutine({0, 2, 3}, glm::vec3(0), 0.75f, true)));
    EXPECT_FLOAT_EQ(Earned(), 2.5f);
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0]->text, "2.5");
    eng::Transform& label = *Labels()[0]->transform().parent();
    EXPECT_EQ(label.parent(), &player->transform());  // rides above the player
    // The height of 2 is kept, while the 3 passed as z doesn't appear in the local position.
    EXPECT_EQ(label.localPosition, glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(eng::Haptics::Count(eng::HapticPreset::MediumImpact), 1);

    // The checks fall on either side of the due times: 44 frames are 0.733 s, 46 are 0.767 s and
    // 91 are 1.517 s, against 0.75 and 1.5. Waits in scaled time would have paid after 15 frames.
    Frame(44);  // 0.73 real seconds
    EXPECT_FLOAT_EQ(Earned(), 2.5f);
    Frame(2);
    EXPECT_FLOAT_EQ(Earned(), 5.0f);
    Frame(45);
    EXPECT_FLOAT_EQ(Earned(), 7.5f);
    ASSERT_TRUE(player->MoneyRoutine().Running());

    player->MoneyRoutine().Stop(*player);
    Frame(120);
    EXPECT_FLOAT_EQ(Earned(), 7.5f);
    EXPECT_TRUE(Labels().empty());  // each faded out over a second and went
}

TEST_F(MoneyRoutine, OnAWallTheLabelsStayInTheWorldAndTheChainKeepsTheWallPose) {
    player->Phase().EnterWall();
    player->MoneyRoutine().Keep(
        player->StartRoutine(player->EarnMoneyCoroutine({1, 0, 0}, {0, -90, 0}, 0.5f, false)));
    // Payments fall at 0 and 0.5 s. At 0.517 s the first label hasn't finished its one-second
    // fade, so both are present.
    Frame(31);
    ASSERT_EQ(Labels().size(), 2u);
    for (eng::Text* t : Labels()) {
        eng::Transform& root = *t->transform().parent();
        EXPECT_EQ(root.parent(), nullptr);
        EXPECT_FLOAT_EQ(root.position().x, 1.0f);
        // The -90 degrees passed in read back as 270.
        EXPECT_NEAR(root.eulerAngles().y, 270.0f, 1e-3);
    }
}

TEST_F(MoneyRoutine, SparklesWaitFirstAndLastFiveSeconds) {
    player->SparkleRoutine().Keep(
        player->StartRoutine(player->InstSparkleCoroutine({0, 0.65f, 0}, glm::vec3(0), 0.2f)));
    auto patches = [] {
        std::vector<eng::GameObject*> out;
        for (const auto& go : eng::Engine::Get().AllObjects())
            if (go->name == "SparkleArea") out.push_back(go.get());
        return out;
    };
    EXPECT_TRUE(patches().empty());
    // 13 frames are 0.217 s, just past the first wait of 0.2 s. Unlike the money, nothing appears
    // at the start.
    Frame(13);
    ASSERT_EQ(patches().size(), 1u);
    const auto* effect = patches()[0]->GetComponent<eng::ParticleSystem>();
    EXPECT_EQ(effect->shape.scale,
              glm::vec3(player->CurrentSqueegee().FoamParticleScale, 0.25f, 0.25f));
    // Stopped first, so that no new patch takes the place of the one whose five seconds run out
    // below.
    player->SparkleRoutine().Stop(*player);
    Frame(300);
    EXPECT_TRUE(patches().empty());
}

}  // namespace
