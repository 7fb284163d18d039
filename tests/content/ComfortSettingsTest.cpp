// The comfort settings on the real game scene: the settings panel's switches
// for reduce motion, steering sensitivity and larger texts are stored, survive
// a restart and go with the cheat panel's reset; reduce motion follows the
// device's wish until the player sets it, shakes no camera, hides the
// confetti's falling pieces, the stars' sparks and the upgrade burst, keeps the
// size-up label steady and leaves the game itself as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/media/DisplayPose.h"
#include "platform/services/Input.h"
#include "platform/services/MotionPreference.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/InterfaceTextScale.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "player/PlayerController.h"
#include "tools/AutoplayDriver.h"
#include "track/Obstacle.h"
#include "ui/CheatManager.h"
#include "ui/EX_UIManager.h"
#include "ui/GameSettings.h"

namespace content {
namespace {

class ComfortSettings : public ContentTest {
  protected:
    // Starts level `level` on this test's save, the device wishing for less motion or not.
    bool StartOn(int level, bool deviceReduced = false) {
        sudsrun::Options o = StartOptions(level);
        o.deviceReducedMotion = deviceReduced;
        return StartWith(o);
    }
    // Starts level `level` again on a fresh save.
    bool StartAfresh(int level, bool deviceReduced = false) {
        if (started_) sudsrun::StopGame();
        started_ = false;
        std::filesystem::remove(folder_ / "save.db");
        return StartOn(level, deviceReduced);
    }
    void Restart(int level, bool deviceReduced = false) {
        sudsrun::StopGame();
        started_ = false;
        ASSERT_TRUE(StartOn(level, deviceReduced));
    }
    static std::string LabelOf(const char* object) {
        eng::GameObject* go = eng::Engine::Get().FindObject(object);
        eng::Text* text = go ? go->GetComponentInChildren<eng::Text>(true) : nullptr;
        return text ? text->text : "(none)";
    }
    // The bot plays the level until it is won, the frame of the win.
    static void PlayToWin() {
        sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
        for (int i = 0; i < 60 * 90 && EX_GameManager::Instance()->state != STATE::Win; ++i)
            Ticks(1);
    }
};

TEST_F(ComfortSettings, TheSwitchesAreStoredSurviveARestartAndGoWithTheCheatReset) {
    ASSERT_TRUE(StartOn(0));
    Ticks(2);
    EXPECT_FALSE(GameSettings::ReduceMotion());
    ASSERT_TRUE(eng::UI::PressByName("GearButton"));
    EXPECT_EQ(LabelOf("SensitivitySwitch"), "1 倍");
    EXPECT_EQ(LabelOf("ReduceMotionSwitch"), "关");
    ASSERT_TRUE(eng::UI::PressByName("ReduceMotionSwitch"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(eng::UI::PressByName("SensitivitySwitch"));
    ASSERT_TRUE(eng::UI::PressByName("LargeTextSwitch"));
    EXPECT_EQ(eng::Prefs::GetInt("ReduceMotion", -1), 1);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("SteerSensitivity", 0.0f), 2.0f);  // 1.25, 1.5, 2
    EXPECT_EQ(eng::Prefs::GetInt("LargeText", -1), 1);
    EXPECT_EQ(LabelOf("ReduceMotionSwitch"), "开");
    EXPECT_EQ(LabelOf("SensitivitySwitch"), "2 倍");
    EXPECT_FLOAT_EQ(eng::InterfaceTextScale::Get(), 1.25f);
    // Past 2x the steps start again at 0.5x.
    ASSERT_TRUE(eng::UI::PressByName("SensitivitySwitch"));
    EXPECT_EQ(LabelOf("SensitivitySwitch"), "0.5 倍");
    ASSERT_TRUE(eng::UI::PressByName("SensitivitySwitch"));
    EXPECT_EQ(LabelOf("SensitivitySwitch"), "0.75 倍");

    Restart(0);
    Ticks(2);
    EXPECT_TRUE(GameSettings::ReduceMotion());
    EXPECT_FLOAT_EQ(GameSettings::SteerSensitivity(), 0.75f);
    EXPECT_TRUE(GameSettings::LargeText());
    EXPECT_FLOAT_EQ(eng::InterfaceTextScale::Get(), 1.25f);
    ASSERT_TRUE(eng::UI::PressByName("GearButton"));
    EXPECT_EQ(LabelOf("ReduceMotionSwitch"), "开");
    EXPECT_EQ(LabelOf("LargeTextSwitch"), "开");
    EXPECT_EQ(LabelOf("SensitivitySwitch"), "0.75 倍");

    CheatManager::Instance()->ResetGame();
    Ticks(2);
    for (const char* key : {"ReduceMotion", "SteerSensitivity", "LargeText"})
        EXPECT_EQ(eng::Prefs::GetInt(key, -7), -7) << key;
    EXPECT_FALSE(GameSettings::ReduceMotion());
    EXPECT_FLOAT_EQ(GameSettings::SteerSensitivity(), 1.0f);
    EXPECT_FALSE(GameSettings::LargeText());
    EXPECT_FLOAT_EQ(eng::InterfaceTextScale::Get(), 1.0f);
    ASSERT_TRUE(eng::UI::PressByName("GearButton"));
    EXPECT_EQ(LabelOf("ReduceMotionSwitch"), "关");
    EXPECT_EQ(LabelOf("SensitivitySwitch"), "1 倍");
}

TEST_F(ComfortSettings, ReduceMotionFollowsTheDeviceUntilThePlayerSetsIt) {
    ASSERT_TRUE(StartOn(0, true));
    Ticks(2);
    EXPECT_TRUE(GameSettings::ReduceMotion());
    ASSERT_TRUE(eng::UI::PressByName("GearButton"));
    EXPECT_EQ(LabelOf("ReduceMotionSwitch"), "开");
    EXPECT_EQ(eng::Prefs::GetInt("ReduceMotion", -1), -1);  // nothing stored for it
    ASSERT_TRUE(eng::UI::PressByName("ReduceMotionSwitch"));
    EXPECT_FALSE(GameSettings::ReduceMotion());
    Restart(0, true);
    Ticks(2);
    EXPECT_FALSE(GameSettings::ReduceMotion());  // the player's choice holds over the device's
    Restart(0, false);
    eng::Prefs::DeleteKey("ReduceMotion");
    ASSERT_TRUE(eng::Engine::Get().LoadSceneNow(0));
    Ticks(2);
    EXPECT_FALSE(GameSettings::ReduceMotion());
}

// How many of the object's pieces (children) show.
int PiecesShown(const eng::GameObject& effect) {
    int shown = 0;
    for (eng::Transform* piece : effect.transform().children())
        shown += piece->gameObject().activeInHierarchy() ? 1 : 0;
    return shown;
}

TEST_F(ComfortSettings, UnderReducedMotionTheConfettiAndTheStarsSparksStayHidden) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        ASSERT_TRUE(StartAfresh(0, reduced));
        PlayToWin();
        ASSERT_EQ(EX_GameManager::Instance()->state, STATE::Win);
        eng::GameObject* confetti = eng::Engine::Get().FindObject("Confetti");
        ASSERT_NE(confetti, nullptr);
        EXPECT_TRUE(confetti->activeInHierarchy());
        EXPECT_EQ(PiecesShown(*confetti), reduced ? 0 : confetti->transform().childCount());

        // The stars: the first one's growth starts a third of the way short under
        // reduced motion; all end at full size, each with its burst of sparks there.
        EX_UIManager* ui = EX_UIManager::Instance();
        ASSERT_EQ(ui->stars.size(), 3u);
        float firstSeen = -1.0f;
        for (int i = 0; i < 150; ++i) {
            Ticks(1);
            if (firstSeen < 0.0f && ui->stars[0]->activeInHierarchy())
                firstSeen = ui->stars[0]->transform().localScale.x;
        }
        EXPECT_NEAR(firstSeen, reduced ? 2.0f / 3.0f : 0.0f, 0.05f);
        for (size_t s = 0; s < ui->stars.size(); ++s) {
            SCOPED_TRACE(s);
            ASSERT_TRUE(ui->stars[s]->activeInHierarchy());
            EXPECT_FLOAT_EQ(ui->stars[s]->transform().localScale.x, 1.0f);
            eng::GameObject* sparks = ui->starParticles[s].Get();
            ASSERT_TRUE(sparks && sparks->activeInHierarchy());
            EXPECT_EQ(PiecesShown(*sparks), reduced ? 0 : sparks->transform().childCount());
        }
    }
}

TEST_F(ComfortSettings, UnderReducedMotionTheUpgradeBurstIsThereButHidden) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        ASSERT_TRUE(StartAfresh(0, reduced));
        eng::Prefs::SetFloat("Money", 1000.0f);
        ASSERT_TRUE(eng::Engine::Get().LoadSceneNow(0));
        Ticks(3);
        eng::Input::QueuePress("StrengthButton");
        Ticks(3);
        ASSERT_GT(eng::Prefs::GetInt("力量Level", 0), 0) << "the upgrade was bought";
        int bursts = 0, shown = 0;
        for (const auto& go : eng::Engine::Get().AllObjects())
            if (go && go->name == "UpgradeParticle") {
                ++bursts;
                shown += go->activeInHierarchy() ? 1 : 0;
            }
        EXPECT_GT(bursts, 0);
        EXPECT_EQ(shown, reduced ? 0 : bursts);
    }
}

TEST_F(ComfortSettings, UnderReducedMotionTheSizeUpLabelKeepsItsSizeAsThePlayerGrows) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        ASSERT_TRUE(StartAfresh(0, reduced));
        sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
        PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
        ASSERT_TRUE(player);
        // The label's world size and its distance from the player when it shows, and 0.5 s on.
        eng::GameObject* label = nullptr;
        for (int i = 0; i < 60 * 60 && !label; ++i) {
            Ticks(1);
            label = eng::Engine::Get().FindObject("SizeUp");
        }
        ASSERT_TRUE(label) << "the first bucket grows the player";
        const eng::Ref<eng::GameObject> ref = label;
        const float playerFirst = player->transform().lossyScale().x;
        const float sizeFirst = label->transform().lossyScale().x;
        const float offsetFirst =
            glm::length(label->transform().position() - player->transform().position());
        Ticks(30);
        ASSERT_TRUE(ref) << "still showing";
        EXPECT_GT(player->transform().lossyScale().x, playerFirst * 1.03f) << "the player grew";
        const float grown = player->transform().lossyScale().x / playerFirst - 1.0f;
        const float sizeGrown = ref->transform().lossyScale().x / sizeFirst - 1.0f;
        const float offsetGrown =
            glm::length(ref->transform().position() - player->transform().position()) /
                offsetFirst -
            1.0f;
        // Full motion: the label grows and swings out with the runner. Reduced: it stays
        // (the frame it shows in may draw it a frame's growth larger).
        if (reduced) {
            EXPECT_LT(std::abs(sizeGrown), 0.25f * grown);
            EXPECT_LT(std::abs(offsetGrown), 0.25f * grown);
        } else {
            EXPECT_GT(sizeGrown, 0.75f * grown);
            EXPECT_GT(offsetGrown, 0.75f * grown);
        }
    }
}

TEST_F(ComfortSettings, UnderReducedMotionAKnockBackShakesNoCamera) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        ASSERT_TRUE(StartAfresh(4, reduced));
        sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
        Ticks(120);
        PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
        auto obstacles = eng::Engine::Get().FindAllActive<Obstacle>();
        ASSERT_FALSE(obstacles.empty());
        obstacles.front()->Interact(player);
        ASSERT_TRUE(player->Run().KnockedBack());
        float shake = 0.0f;
        for (int i = 0; i < 40; ++i) {
            Ticks(1);
            eng::DisplayPose::Advance(1.0f / 60.0f);  // as the renderer would, each frame
            shake = std::max(shake, glm::length(eng::DisplayPose::cameraJolt()));
        }
        if (reduced)
            EXPECT_EQ(shake, 0.0f);
        else
            EXPECT_GT(shake, 0.02f);
    }
}

// What the comfort settings change is drawn only: the bot plays the same road
// to the same state with every one of them set.
TEST_F(ComfortSettings, TheGameIsTheSameWithEverySettingSet) {
    nlohmann::json plain;
    for (bool set : {false, true}) {
        ASSERT_TRUE(StartAfresh(5));
        if (set) {
            eng::Prefs::SetInt("ReduceMotion", 1);
            eng::Prefs::SetFloat("SteerSensitivity", 2.0f);
            eng::Prefs::SetInt("LargeText", 1);
            ASSERT_TRUE(eng::Engine::Get().LoadSceneNow(0));
            ASSERT_TRUE(GameSettings::ReduceMotion());
        } else {
            ASSERT_TRUE(eng::Engine::Get().LoadSceneNow(0));
        }
        sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
        Ticks(1500);
        nlohmann::json dump = eng::StateDump::Collect();
        dump.erase("store");
        if (!set)
            plain = dump;
        else
            EXPECT_EQ(dump, plain);
    }
}

}  // namespace
}  // namespace content
