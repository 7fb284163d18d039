// Sounds, the settings switches and the pause, played on the real game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/services/InputTrace.h"
#include "platform/services/Pause.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "player/PlayerController.h"
#include "tools/AutoplayDriver.h"
#include "track/Obstacle.h"

namespace content {
namespace {

// A level with a gate, an obstacle and a bucket in the middle of the road.
// A level whose road, as the bot plays it, passes a gate and fills a bucket.
constexpr int kScriptedLevel = 5;

class SoundSettingsPause : public ContentTest {
  protected:
    void TearDown() override {
        eng::Haptics::SetDevice(nullptr);
        eng::Input::StopTrace();
        ContentTest::TearDown();
    }
    static void PlayTrace(const std::string& text) {
        auto parsed = eng::InputTrace::Parse(text);
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        eng::Input::PlayTrace(parsed.trace);
    }
    static std::set<std::string> SoundsPlayed() {
        std::set<std::string> out;
        for (const auto& p : eng::Audio::Played()) out.insert(p.sound);
        return out;
    }
    // Plays the level with the bot until it is won (or time runs out).
    static void PlayToWin(sudsrun::AutoplayBot::Mode mode) {
        sudsrun::AttachAutoplay(mode, 1.0f / 60.0f);
        for (int i = 0; i < 60 * 90 && EX_GameManager::Instance()->state != STATE::Win; ++i)
            Ticks(1);
        Ticks(120);  // the stars and the fanfare
    }
    // Reloads the scene with the stored values as they are now.
    static void Reload() { ASSERT_TRUE(eng::Engine::Get().LoadSceneNow(0)); }
};

// Counts what reaches the phone.
class CountingDevice : public eng::HapticsDevice {
  public:
    explicit CountingDevice(int* presets, int* constants)
        : presets_(presets), constants_(constants) {}
    void Preset(eng::HapticPreset) override { ++*presets_; }
    void Constant(const eng::ConstantVibration&) override { ++*constants_; }

  private:
    int* presets_;
    int* constants_;
};

glm::vec2 CentreOf(const std::string& name) {
    eng::GameObject* go = eng::Engine::Get().FindObject(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<eng::UIRect>()->ScreenRect().center() : glm::vec2(0.0f);
}

TEST_F(SoundSettingsPause, OneLevelPlaysThePurchaseGateKnockPourAndWinSounds) {
    ASSERT_TRUE(Start(kScriptedLevel));
    eng::Prefs::SetFloat("Money", 1000.0f);
    Reload();
    Ticks(2);
    ASSERT_TRUE(eng::UI::PressByName("IncomeButton"));
    Ticks(2);
    // The bot plays the road; once it has poured soap into a bucket, the player
    // runs into the nearest obstacle (the bot steers clear of them).
    sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
    bool knocked = false;
    for (int i = 0; i < 60 * 90 && EX_GameManager::Instance()->state != STATE::Win; ++i) {
        Ticks(1);
        if (!knocked && eng::Audio::PlayCount("pour") > 0) {
            PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
            auto obstacles = eng::Engine::Get().FindAllActive<Obstacle>();
            ASSERT_FALSE(obstacles.empty());
            obstacles.front()->Interact(player);
            knocked = true;
        }
    }
    Ticks(120);  // the stars and the fanfare
    ASSERT_EQ(EX_GameManager::Instance()->state, STATE::Win);
    const std::set<std::string> played = SoundsPlayed();
    for (const char* sound :
         {"purchase", "tap", "gate_up", "knock", "pour", "soap_loop", "win", "star"})
        EXPECT_TRUE(played.count(sound)) << sound;
    // Each recorded play is stamped with the game time it happened at, in order.
    const auto record = eng::Audio::Played();
    EXPECT_TRUE(std::is_sorted(record.begin(), record.end(),
                               [](const auto& a, const auto& b) { return a.time < b.time; }));
    EXPECT_EQ(eng::Audio::PlayCount("win"), 1);
    EXPECT_EQ(eng::Audio::PlayCount("star"), 3);
    EXPECT_LE(eng::Audio::MixLevel(), 0.8913f);
}

TEST_F(SoundSettingsPause, SoundOffPlaysNothing) {
    ASSERT_TRUE(Start(0));
    eng::Prefs::SetInt("SoundOn", 0);
    Reload();
    PlayToWin(sudsrun::AutoplayBot::Mode::Play);
    ASSERT_EQ(EX_GameManager::Instance()->state, STATE::Win);
    EXPECT_GT(eng::Haptics::Count(eng::HapticPreset::Success), 0);
    EXPECT_TRUE(eng::Audio::Played().empty());
    EXPECT_EQ(eng::StateDump::Collect()["audio"]["counts"], nlohmann::json::object());
}

TEST_F(SoundSettingsPause, MusicIsOffUntilItsSwitchAndSoundOffStopsIt) {
    ASSERT_TRUE(Start(0));
    Ticks(2);
    EXPECT_EQ(eng::Audio::PlayCount("music"), 0);
    ASSERT_TRUE(eng::UI::PressByName("GearButton"));
    ASSERT_TRUE(eng::UI::PressByName("MusicSwitch"));
    EXPECT_EQ(eng::Prefs::GetInt("MusicOn", 0), 1);
    EXPECT_EQ(eng::Audio::PlayCount("music"), 1);
    ASSERT_TRUE(eng::UI::PressByName("SoundSwitch"));
    EXPECT_EQ(eng::Prefs::GetInt("SoundOn", 1), 0);
    EXPECT_FALSE(eng::Audio::Enabled());
    EXPECT_EQ(eng::Audio::MixLevel(), 0.0f);  // nothing sounds, the music neither
    // The switches are read again with the scene.
    Reload();
    Ticks(2);
    EXPECT_FALSE(eng::Audio::Enabled());
    ASSERT_TRUE(eng::UI::PressByName("GearButton"));
    ASSERT_TRUE(eng::UI::PressByName("SoundSwitch"));
    EXPECT_EQ(eng::Audio::PlayCount("music"), 2);
}

TEST_F(SoundSettingsPause, VibrationSwitchedOffInTheSettingsReachesNoDevice) {
    ASSERT_TRUE(Start(5));
    int presets = 0, constants = 0;
    eng::Haptics::SetDevice(std::make_unique<CountingDevice>(&presets, &constants));
    PlayTrace(
        "3 press GearButton\n4 press VibrationSwitch\n5 press CloseButton\n"
        "10 down 0.5 0.3\n40 move 0.3 0.3\n120 move 0.7 0.3\n240 move 0.4 0.3\n400 move 0.6 0.3\n"
        "700 move 0.5 0.3\n1200 up 0.5 0.3\n");
    Ticks(1500);
    EXPECT_EQ(eng::Prefs::GetInt("HapticsOn", 1), 0);
    const auto& knocks = eng::Haptics::ConstantVibrations();
    ASSERT_FALSE(knocks.empty());
    for (const auto& k : knocks) EXPECT_TRUE(k.muted);
    EXPECT_GT(eng::Haptics::Count(eng::HapticPreset::SoftImpact), 0);
    EXPECT_EQ(constants, 0);
    EXPECT_EQ(presets, 0);
    EXPECT_EQ(eng::StateDump::Collect()["haptics"]["muted"], true);
}

TEST_F(SoundSettingsPause, PausingForAHundredFramesChangesNoGameState) {
    ASSERT_TRUE(Start(5));
    sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
    Ticks(400);
    ASSERT_EQ(EX_GameManager::Instance()->state, STATE::Play);
    eng::Engine& e = eng::Engine::Get();
    PlayTrace("405 key escape\n");  // Escape pauses from the next tick on
    Ticks(5);
    ASSERT_TRUE(eng::Pause::IsPaused());
    EXPECT_TRUE(eng::Engine::Get().FindObject("PausePanel"));
    const long frames = e.time.frameCount;
    const double time = e.time.time;
    nlohmann::json before = eng::StateDump::Collect();
    Ticks(100);
    nlohmann::json after = eng::StateDump::Collect();
    EXPECT_EQ(after["pause"]["paused"], true);
    EXPECT_EQ(before, after);
    EXPECT_EQ(e.time.time, time);
    EXPECT_EQ(e.time.frameCount, frames);
    eng::Pause::Set(false);
    Ticks(1);
    EXPECT_EQ(e.time.frameCount, frames + 1);
    EXPECT_EQ(eng::StateDump::Collect()["pause"]["paused"], false);
    EXPECT_FALSE(eng::Engine::Get().FindObject("PausePanel"));
}

TEST_F(SoundSettingsPause, ThePressThatResumesDoesNotSteer) {
    ASSERT_TRUE(Start(0));
    PlayTrace("10 down 0.5 0.3\n40 up 0.5 0.3\n");
    Ticks(100);
    ASSERT_EQ(EX_GameManager::Instance()->state, STATE::Play);
    ASSERT_TRUE(eng::UI::PressByName("PauseButton"));
    Ticks(1);
    ASSERT_TRUE(eng::Pause::IsPaused());
    PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
    const float x = player->transform().position().x;
    // A drag that begins and ends on the resume button, with a long swing between.
    const glm::vec2 resume = CentreOf("ResumeButton");
    const float width = float(eng::Input::ScreenWidth());
    eng::Input::QueuePointerDown(resume);
    Ticks(1);
    eng::Input::QueuePointerMove(resume + glm::vec2(0.3f * width, 0.0f));
    Ticks(1);
    eng::Input::QueuePointerMove(resume);
    Ticks(1);
    EXPECT_TRUE(eng::Pause::IsPaused());
    eng::Input::QueuePointerUp(resume);
    Ticks(1);
    EXPECT_FALSE(eng::Pause::IsPaused());
    Ticks(30);
    EXPECT_FLOAT_EQ(player->transform().position().x, x);
    EXPECT_GT(eng::Audio::PlayCount("tap"), 0);
}

TEST_F(SoundSettingsPause, AQuickTapOnTheSettingsCloseDoesNotAlsoStartTheRun) {
    ASSERT_TRUE(Start(0));
    Ticks(5);
    ASSERT_TRUE(eng::UI::PressByName("GearButton"));
    Ticks(5);
    ASSERT_TRUE(eng::Engine::Get().FindObject("SettingsPanel"));
    // Down and up in one frame, as a quick tap on a slow frame (or a page's click) lands.
    const glm::vec2 close = CentreOf("CloseButton");
    eng::Input::QueuePointerDown(close);
    eng::Input::QueuePointerUp(close);
    Ticks(5);
    EXPECT_FALSE(eng::Engine::Get().FindObject("SettingsPanel")) << "the settings closed";
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Pause) << "the level still waits";
    // The next tap starts it.
    eng::Input::QueuePointerDown(close);
    eng::Input::QueuePointerUp(close);
    Ticks(5);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Play);
}

TEST_F(SoundSettingsPause, ReplayFromThePauseRestartsTheLevelUnpaused) {
    ASSERT_TRUE(Start(0));
    PlayTrace("10 down 0.5 0.3\n60 up 0.45 0.3\n80 press PauseButton\n90 press ReplayButton\n");
    Ticks(89);
    ASSERT_TRUE(eng::Pause::IsPaused());
    const int loads = eng::Engine::Get().SceneLoadCount();
    Ticks(1);  // the replay is pressed and the scene reloads within this paused tick
    EXPECT_FALSE(eng::Pause::IsPaused());
    EXPECT_EQ(eng::Engine::Get().SceneLoadCount(), loads + 1);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Pause);
    EXPECT_FALSE(eng::Engine::Get().FindObject("PausePanel"));
}

}  // namespace
}  // namespace content
