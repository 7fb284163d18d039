// The road of a level on the real catalogue: from the start control to the next
// level's scene, each step in order, with the stored keys, analytics events and
// haptics it implies; and what a fresh save holds after the first win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "ContentFixture.h"
#include "RoadWatch.h"
#include "tools/AutoplayBot.h"
#include "tools/PlayLevels.h"

namespace content {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr long kMaxFrames = 60L * 180;
using Mode = sudsrun::AutoplayBot::Mode;

class Road : public ContentTest {
  protected:
    // Plays the loaded level, watching, through the next-level press.
    RoadWatch PlayWatched(Mode mode) {
        RoadWatch watch;
        watch.Begin();
        sudsrun::AutoplayBot bot(mode, kDt);
        bot.SetGoOn(true);
        eng::Engine& e = eng::Engine::Get();
        for (long i = 0; i < kMaxFrames && !watch.Seen("next scene"); ++i) {
            bot.BeforeFrame();
            e.Tick(kDt);
            watch.Observe();
        }
        // Every press went through the pointer, where the control shows.
        EXPECT_EQ(bot.NamedPresses(), 0);
        EXPECT_EQ(bot.StartPresses(), 1);
        EXPECT_EQ(bot.NextLevelPresses(), 1);
        EXPECT_EQ(bot.HintTaps(), watch.wallsTaken);
        return watch;
    }
};

// `a` was seen, and no later than `b` when `b` was seen.
::testing::AssertionResult InOrder(const RoadWatch& w, const std::string& a, const std::string& b) {
    if (!w.Seen(a))
        return ::testing::AssertionFailure() << "level " << w.levelNumber << ": no \"" << a << "\"";
    if (w.Seen(b) && w.at.at(a) > w.at.at(b))
        return ::testing::AssertionFailure()
               << "level " << w.levelNumber << ": \"" << a << "\" (frame " << w.at.at(a)
               << ") after \"" << b << "\" (frame " << w.at.at(b) << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(Road, EveryCatalogueLevelRunsItsRoadInOrder) {
    std::set<std::string> seenAnywhere;
    int levelsWithWalls = 0;
    int n = 0;
    // The bot shows the road at its best; the baseline runs into what the bot avoids.
    for (Mode mode : {Mode::Play, Mode::NoSteer}) {
        if (started_) sudsrun::StopGame();
        ASSERT_TRUE(Start(0, 7, mode == Mode::Play ? "bot.db" : "baseline.db"));
        n = CatalogueSize();
        ASSERT_GE(n, 12) << "the catalogue should hold at least twelve levels";
        for (int level = 0; level < n; ++level) {
            SCOPED_TRACE(std::string(mode == Mode::Play ? "bot" : "baseline") + ", level " +
                         std::to_string(level));
            const size_t eventsBefore = eng::Analytics::Find("publisher", "level_started").size();
            RoadWatch w = PlayWatched(mode);
            for (auto& [step, frame] : w.at) seenAnywhere.insert(step);
            ASSERT_EQ(w.levelNumber, level);
            EXPECT_TRUE(w.shopOpenAtStart);
            // The level-started event went out at the level's start, with the shown number.
            const auto started = eng::Analytics::Find("publisher", "level_started");
            ASSERT_EQ(started.size(), eventsBefore + 1);
            EXPECT_EQ(started.back().fields["level"], level + 1);

            // 1-2: the start control starts the run; the shop closes.
            EXPECT_TRUE(InOrder(w, "start", "run"));
            EXPECT_TRUE(InOrder(w, "start", "shop closed"));
            ASSERT_TRUE(w.Seen("shop closed"));
            EXPECT_LE(w.at["shop closed"] - w.at["start"], 35);  // the shop slides away in 0.5 s
            // 3-7: whatever the level holds comes after the run began and before the finish.
            for (const char* step : {"soap", "gate", "knock-back", "dirt money", "bucket", "wall"})
                if (w.Seen(step)) {
                    EXPECT_TRUE(InOrder(w, "run", step));
                }
            for (const char* step : {"soap", "gate", "bucket", "wall", "dirt money"})
                if (w.Seen(step)) {
                    EXPECT_TRUE(InOrder(w, step, "debris"));
                }
            if (w.Seen("knock-back")) {
                EXPECT_GE(w.constantVibrations, 1);
            }
            if (w.Seen("bucket")) {
                EXPECT_TRUE(InOrder(w, "bucket", "soap piece"));
            }
            if (w.Seen("wall")) {
                if (mode == Mode::Play) ++levelsWithWalls;
                EXPECT_TRUE(InOrder(w, "wall", "wall money"));
                EXPECT_TRUE(InOrder(w, "wall money", "off the wall"));
                EXPECT_TRUE(InOrder(w, "off the wall", "debris"));
                EXPECT_EQ(w.wrongTiers, 0) << "the player takes the wall's tier";
                EXPECT_LE(w.minSoapOnWall, 1e-4f) << "the stack is poured away on the wall";
            }
            // 8-9: the finish bucket's soap, the debris regrows the stack, the run-out pays, the
            // player stops.
            EXPECT_TRUE(InOrder(w, "finish bucket", "debris"));
            EXPECT_NEAR(w.runOutSoap, w.finishSoapAmount, 0.01f * (1.0f + w.finishSoapAmount))
                << "the run-out starts from the finish bucket's soap";
            EXPECT_TRUE(InOrder(w, "debris", "stopped"));
            if (w.Seen("run-out money")) {
                EXPECT_TRUE(InOrder(w, "debris", "run-out money"));
            }
            EXPECT_TRUE(InOrder(w, "stopped", "win"));
            // 10: the win, its event, stored level, haptic and panel; payout at 0.5 s, button at 1
            // s.
            ASSERT_TRUE(w.Seen("win"));
            EXPECT_TRUE(w.Seen("panel"));
            EXPECT_TRUE(w.successHapticOnWin);
            EXPECT_EQ(w.storedLevelAtWin, level + 1);
            const auto completed = eng::Analytics::Find("publisher", "level_completed");
            ASSERT_FALSE(completed.empty());
            EXPECT_EQ(completed.back().fields["level"], level + 1);
            if (w.earnedBeforePayout > 0.0f || mode == Mode::Play) {
                ASSERT_TRUE(w.Seen("payout")) << "earned nothing to bank";
                EXPECT_NEAR(double(w.at["payout"] - w.at["win"]), 30.0, 2.0);
                // What was banked is the earnings times Income, and the balance grew by it.
                EXPECT_NEAR(w.moneyAfterPayout, w.moneyAtWin + w.bankedEarnings,
                            1e-3f * (1.0f + w.moneyAfterPayout));
                EXPECT_GE(w.bankedEarnings,
                          w.earnedBeforePayout * EX_GameManager::Instance()->Income() - 1e-3f);
            }
            ASSERT_TRUE(w.Seen("next button"));
            EXPECT_NEAR(double(w.at["next button"] - w.at["win"]), 60.0, 2.0);
            EXPECT_NEAR(eng::Prefs::GetFloat("Money", 0.0f),
                        std::max(w.moneyAtWin, w.moneyAfterPayout),
                        1e-3f * (1.0f + w.moneyAfterPayout));
            // 11: the next-level button loads the next level.
            ASSERT_TRUE(w.Seen("next scene")) << "the next-level button did not reload the scene";
            EXPECT_GT(w.at["next scene"], w.at["next button"]);
            ASSERT_NE(EX_LevelManager::Instance(), nullptr);
            EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, level + 1);
            EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Pause);
        }
    }
    // Across the catalogue every mechanic of the road shows up.
    for (const char* step : {"soap", "gate", "knock-back", "dirt money", "bucket", "soap piece",
                             "wall", "wall money", "run-out money"})
        EXPECT_TRUE(seenAnywhere.count(step)) << "no catalogue level showed \"" << step << "\"";
    EXPECT_GE(levelsWithWalls, 4);
    // Soap and money each frame they are felt; stars and landed money pieces are rigid taps.
    EXPECT_GT(eng::Haptics::Count(eng::HapticPreset::SoftImpact), 0);
    EXPECT_GT(eng::Haptics::Count(eng::HapticPreset::MediumImpact), 0);
    EXPECT_GE(eng::Haptics::Count(eng::HapticPreset::RigidImpact),
              3 * n);  // this save's stars alone
    // A whole catalogue played through without a warning or an error.
    for (const auto& entry : eng::Log::Entries())
        EXPECT_EQ(entry.level, eng::LogLevel::Info) << entry.text;
}

TEST_F(Road, FreshSaveAfterWinningTheFirstLevel) {
    ASSERT_TRUE(Start(0));
    ASSERT_EQ(eng::Prefs::GetFloat("Money", 0.0f), 0.0f) << "the save should start empty";
    ASSERT_EQ(eng::Prefs::GetInt("level", 0), 0);
    sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, kDt, 180.0);
    const sudsrun::LevelResult r = player.PlayOne(false);
    ASSERT_TRUE(r.won);
    EXPECT_GT(r.earned, 0.0f);
    const float income = eng::Prefs::GetFloat("Income", 1.0f);
    EXPECT_EQ(eng::Prefs::GetInt("level", -1), 1);
    EXPECT_NEAR(eng::Prefs::GetFloat("Money", 0.0f), r.earned * income, 1e-3f * (1.0f + r.earned));
    EXPECT_NEAR(r.banked, r.earned * income, 1e-3f * (1.0f + r.earned));
    EXPECT_NEAR(r.money, r.banked, 1e-3f * (1.0f + r.money));
}

TEST_F(Road, ShopCheapestBuysThroughThePointerWhileItCan) {
    ASSERT_TRUE(Start(0));
    // A save with 420 to spend: income (100), then strength and size (150 each); 20 is left.
    eng::Prefs::SetFloat("Money", 420.0f);
    ASSERT_TRUE(eng::Engine::Get().LoadSceneNow(0));
    sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, kDt, 180.0);
    player.Bot().SetShop(sudsrun::AutoplayBot::Shop::Cheapest);
    const sudsrun::LevelResult r = player.PlayOne(false);
    ASSERT_TRUE(r.won);
    EXPECT_EQ(r.bought, 3);
    EXPECT_EQ(player.Bot().NamedPresses(), 0) << "every buy button pressed where it shows";
    EXPECT_EQ(eng::Prefs::GetInt("IncomeLevel", 1), 2);
    EXPECT_EQ(eng::Prefs::GetInt("力量Level", 1), 2);
    EXPECT_EQ(eng::Prefs::GetInt("尺寸Level", 1), 2);
    EXPECT_NEAR(r.income, 1.05f, 1e-4f);
    EXPECT_NEAR(r.money, 20.0f + r.banked, 1e-2f);
}

TEST_F(Road, SameSeedSameRun) {
    // In one process too: the second run replays the first frame for frame.
    sudsrun::LevelResult results[2];
    int run = 0;
    for (auto& result : results) {
        ASSERT_TRUE(Start(1, 21, "save" + std::to_string(run++) + ".db"));
        sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, kDt, 180.0);
        result = player.PlayOne(false);
        sudsrun::StopGame();
        started_ = false;
        eng::Analytics::Reset();
        eng::Haptics::Reset();
        eng::Input::Reset();
    }
    EXPECT_EQ(sudsrun::LevelResultJson(results[0]), sudsrun::LevelResultJson(results[1]));
    EXPECT_TRUE(results[0].won);
}

TEST_F(Road, BaselineOnlyStartsAndTapsNeverSteers) {
    // The first catalogue level with a wall: its hint must be tapped to go on.
    ASSERT_TRUE(Start(0));
    const int n = CatalogueSize();
    int level = -1;
    for (int i = 0; i < n && level < 0; ++i) {
        sudsrun::StopGame();
        eng::Engine::Get().Clear();
        ASSERT_TRUE(Start(i, 7, "probe" + std::to_string(i) + ".db"));
        eng::Engine::Get().Tick(kDt);
        if (!EX_GameManager::Instance()->SecondPhases.empty()) level = i;
    }
    ASSERT_GE(level, 0) << "no catalogue level has a wall";
    sudsrun::AutoplayBot bot(sudsrun::AutoplayBot::Mode::NoSteer, kDt);
    eng::Engine& e = eng::Engine::Get();
    bool steered = false;
    float maxAbsX = 0.0f;
    for (long i = 0; i < kMaxFrames && EX_GameManager::Instance()->state != STATE::Win; ++i) {
        bot.BeforeFrame();
        e.Tick(kDt);
        PlayerController* p = EX_GameManager::Instance()->PlayerController.Get();
        steered = steered || p->Drag().Delta().x != 0.0f;
        if (!p->Phase().OnWall())
            maxAbsX = std::max(maxAbsX, std::abs(p->transform().position().x));
    }
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
    EXPECT_FALSE(steered);
    EXPECT_EQ(bot.StartPresses(), 1);
    EXPECT_GE(bot.HintTaps(), 1);
    EXPECT_EQ(bot.NamedPresses(), 0) << "the hint is tapped where it shows";
    // Only walls and knock-backs move it sideways; it never leaves the track.
    EXPECT_LE(maxAbsX, EX_GameManager::Instance()->PlayerController->_xPosClamp + 1e-3f);
}

TEST_F(Road, BotStartsWithThePointerAndSteers) {
    ASSERT_TRUE(Start(0));
    sudsrun::AutoplayBot bot(sudsrun::AutoplayBot::Mode::Play, kDt);
    eng::Engine& e = eng::Engine::Get();
    bool steered = false, startedOnPress = false;
    for (long i = 0; i < kMaxFrames && EX_GameManager::Instance()->state != STATE::Win; ++i) {
        const bool before = EX_GameManager::Instance()->state == STATE::Play;
        bot.BeforeFrame();
        e.Tick(kDt);
        if (!before && EX_GameManager::Instance()->state == STATE::Play)
            startedOnPress = eng::Input::PointerDown();
        steered = steered || EX_GameManager::Instance()->PlayerController->Drag().Delta().x != 0.0f;
    }
    EXPECT_TRUE(startedOnPress) << "the run starts on the frame the finger comes down";
    EXPECT_TRUE(steered);
    EXPECT_EQ(bot.StartPresses(), 1);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
}

}  // namespace
}  // namespace content
