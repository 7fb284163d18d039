/*
 * Drives the game manager through a level's life and checks what it leaves behind: its state, the
 * stored level and wallet, the analytics events and the haptics. Most tests store a level number,
 * build a small scene and call the manager directly; one registers a scene builder instead, to
 * follow a win across a reload. Stored levels count from zero while reported ones count from one,
 * so level 4 in the store is level 5 in the events.
 */
#include "SpineFixture.h"
#include "framework/EX_GameManager.h"
#include "framework/EX_LevelManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/StateDump.h"

using eng::Analytics;
using eng::Engine;
using eng::HapticPreset;
using eng::Haptics;
using eng::Prefs;

namespace {

class GameFlowTest : public SpineTest {
  protected:
    // One scene: level manager (empty catalogue is fine here) and game manager.
    EX_GameManager* LoadScene(int storedLevel) {
        // Stored before the managers are created, so that they come up on this level.
        Prefs::SetInt("level", storedLevel);
        Engine& e = Engine::Get();
        e.CreateObject("Levels")->AddComponent<EX_LevelManager>();
        return e.CreateObject("Game")->AddComponent<EX_GameManager>();
    }
    // Returns the level numbers of the publisher's events with this name, in the order found; an
    // empty list means none was sent. It also checks on the way that each event has the level as
    // its single field.
    static std::vector<int> Sent(const std::string& name) {
        std::vector<int> levels;
        for (auto& ev : Analytics::Find("publisher", name)) {
            EXPECT_EQ(ev.fields.size(), 1u) << "level events carry no parameters";
            levels.push_back(ev.fields["level"].get<int>());
        }
        return levels;
    }
};

TEST_F(GameFlowTest, StartsPausedAndReportsTheShownLevelNumber) {
    EX_GameManager* gm = LoadScene(4);
    EXPECT_EQ(gm->state, STATE::Pause);
    // Creation alone reports nothing. The first frame sends the start, and the three frames after
    // it must not send it again.
    EXPECT_TRUE(Sent("level_started").empty());
    Frames(1);
    EXPECT_EQ(Sent("level_started"), std::vector<int>{5});
    Frames(3);
    EXPECT_EQ(Sent("level_started"), std::vector<int>{5});
}

TEST_F(GameFlowTest, WinStoresTheNextLevelOnceAndIgnoresLaterEnds) {
    EX_GameManager* gm = LoadScene(4);
    Frames(1);
    gm->GameStart();
    EXPECT_EQ(gm->state, STATE::Play);
    gm->Win();
    EXPECT_EQ(gm->state, STATE::Win);
    // Both numbers are 5 but mean different things: the store holds the next level counted from
    // zero, the event the finished level 4 counted from one.
    EXPECT_EQ(Prefs::GetInt("level"), 5);
    EXPECT_EQ(Sent("level_completed"), std::vector<int>{5});
    EXPECT_EQ(Haptics::Count(HapticPreset::Success), 1);

    // The first end stands. A second win that counted would store 6 and send another event, and a
    // loss would change the state and play the failure haptic.
    gm->Win();
    gm->Lose();
    EXPECT_EQ(gm->state, STATE::Win);
    EXPECT_EQ(Prefs::GetInt("level"), 5);
    EXPECT_EQ(Sent("level_completed").size(), 1u);
    EXPECT_TRUE(Sent("level_failed").empty());
    EXPECT_EQ(Haptics::Count(HapticPreset::Success), 1);
    EXPECT_EQ(Haptics::Count(HapticPreset::Failure), 0);

    // Nothing guards the start of a run.
    gm->GameStart();
    EXPECT_EQ(gm->state, STATE::Play);
}

TEST_F(GameFlowTest, LoseIsAcceptedWhilePausedAndEndsTheLevel) {
    EX_GameManager* gm = LoadScene(0);
    Frames(1);
    // GameStart has not been called, so the manager is still in Pause when the loss arrives.
    gm->Lose();
    EXPECT_EQ(gm->state, STATE::Lose);
    EXPECT_EQ(Sent("level_failed"), std::vector<int>{1});
    EXPECT_EQ(Haptics::Count(HapticPreset::Failure), 1);
    // The fallback of -7 would show if the key were gone; 0 is the value LoadScene stored, left as
    // it was.
    EXPECT_EQ(Prefs::GetInt("level", -7), 0) << "a loss stores no level number";
    gm->Win();
    EXPECT_EQ(gm->state, STATE::Lose);
    EXPECT_TRUE(Sent("level_completed").empty());
}

TEST_F(GameFlowTest, WinningLevelZeroMakesTheNextLoadReportTwo) {
    Engine& e = Engine::Get();
    // The builder lets the engine make the same scene again on reload. No level is stored first,
    // so the run begins from the default, reported as 1.
    e.SetSceneBuilder(
        [&](int) {
            e.CreateObject("Levels")->AddComponent<EX_LevelManager>();
            e.CreateObject("Game")->AddComponent<EX_GameManager>();
            return true;
        },
        1);
    ASSERT_TRUE(e.LoadSceneNow(0));
    Frames(1);
    // Fetched through Instance each time, because the reload replaces the manager and a kept
    // pointer would be left on the old one.
    EX_GameManager::Instance()->Win();
    e.ReloadScene();
    // These frames cover the reload and the new manager's own start report, which gives the 2
    // below.
    Frames(2);
    EXPECT_EQ(Sent("level_started"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Sent("level_completed"), std::vector<int>{1});
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Pause);
}

TEST_F(GameFlowTest, StagesAdvanceUntilTheLastOneWins) {
    EX_GameManager* gm = LoadScene(0);
    // Three stages have the indices 0, 1 and 2. Two steps reach index 2 without touching the
    // state; the third has no stage to go to, so it wins and the index stays.
    gm->stageCount = 3;
    Frames(1);
    gm->NextStage();
    gm->NextStage();
    EXPECT_EQ(gm->CurrentStageIndex(), 2);
    EXPECT_EQ(gm->state, STATE::Pause);
    gm->NextStage();
    EXPECT_EQ(gm->CurrentStageIndex(), 2);
    EXPECT_EQ(gm->state, STATE::Win);
}

TEST_F(GameFlowTest, WalletReadsAndWritesTheStoreWithDefaults) {
    // Shows that the key is absent beforehand, so its presence further down is the manager's
    // doing.
    EXPECT_FALSE(Prefs::HasKey("Money"));
    EX_GameManager* gm = LoadScene(0);
    // Creation writes both keys with their defaults.
    EXPECT_TRUE(Prefs::HasKey("Money"));
    EXPECT_TRUE(Prefs::HasKey("Income"));
    EXPECT_EQ(gm->Money(), 0.0f);
    EXPECT_EQ(gm->Income(), 1.0f);
    gm->Money(250.5f);
    gm->Income(1.1f);
    EXPECT_EQ(Prefs::GetFloat("Money"), 250.5f);
    EXPECT_EQ(Prefs::GetFloat("Income"), 1.1f);
    // Not cached: a write behind the manager's back is what it reads next.
    Prefs::SetFloat("Money", 9.0f);
    // Reads 9 and not the 250.5 set through the manager, so code that changes the store directly
    // needs no call to refresh it.
    EXPECT_EQ(gm->Money(), 9.0f);
}

TEST_F(GameFlowTest, StateDumpCarriesTheFlow) {
    EX_GameManager* gm = LoadScene(6);
    gm->LevelEarnedMoney(42.5f);
    gm->Money(100.0f);
    gm->GameStart();
    // Collected without running a frame, so the dump has to read the manager's present values.
    const nlohmann::json dump = eng::StateDump::Collect();
    // Play is dumped as 0. The level below is the stored 6, not the 7 an event would carry, and
    // Income is the default, since this test doesn't set it.
    EXPECT_EQ(dump["state"], 0);
    EXPECT_EQ(dump["currentLevelNumber"], 6);
    EXPECT_EQ(dump["Money"], 100.0f);
    EXPECT_EQ(dump["Income"], 1.0f);
    EXPECT_EQ(dump["LevelEarnedMoney"], 42.5f);
}

}  // namespace
