// The comfort settings on the real game scene: the settings panel's switches
// for reduce motion, steering sensitivity and larger texts are stored, survive
// a restart and go with the cheat panel's reset; reduce motion follows the
// device's wish until the player sets it, shakes no camera, hides the
// confetti's falling pieces and leaves the game itself as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/media/DisplayPose.h"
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
    // The bot plays the level until it is won, then the confetti has fallen a while.
    static void PlayToWin() {
        sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
        for (int i = 0; i < 60 * 90 && EX_GameManager::Instance()->state != STATE::Win; ++i)
            Ticks(1);
        Ticks(30);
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

TEST_F(ComfortSettings, UnderReducedMotionTheConfettiPiecesStayHidden) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        if (started_) sudsrun::StopGame();
        started_ = false;
        std::filesystem::remove(folder_ / "save.db");
        ASSERT_TRUE(StartOn(0, reduced));
        PlayToWin();
        ASSERT_EQ(EX_GameManager::Instance()->state, STATE::Win);
        eng::GameObject* confetti = eng::Engine::Get().FindObject("Confetti");
        ASSERT_NE(confetti, nullptr);
        EXPECT_TRUE(confetti->activeInHierarchy());
        int shown = 0;
        for (eng::Transform* piece : confetti->transform().children())
            shown += piece->gameObject().activeInHierarchy() ? 1 : 0;
        if (reduced)
            EXPECT_EQ(shown, 0);
        else
            EXPECT_EQ(shown, int(confetti->transform().childCount()));
    }
}

TEST_F(ComfortSettings, UnderReducedMotionAKnockBackShakesNoCamera) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full motion");
        if (started_) sudsrun::StopGame();
        started_ = false;
        std::filesystem::remove(folder_ / "save.db");
        ASSERT_TRUE(StartOn(4, reduced));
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
        if (started_) sudsrun::StopGame();
        started_ = false;
        std::filesystem::remove(folder_ / "save.db");
        ASSERT_TRUE(StartOn(5));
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
