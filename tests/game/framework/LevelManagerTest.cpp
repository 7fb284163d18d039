/*
 * Checks how a stored level number becomes a loaded catalogue entry, and what happens at and
 * beyond the catalogue's edges. A test writes the "level" preference first where it needs one,
 * because the manager reads it while being created. It then compares the manager's number, its
 * index and the track objects standing in the scene. Preferences, log, random source and engine
 * are shared by the manager and the test, so tests that create several managers clear the engine
 * between rounds.
 */
#include <limits>
#include <set>

#include "SpineFixture.h"
#include "framework/EX_LevelManager.h"
#include "platform/services/Random.h"

using eng::Engine;
using eng::Log;
using eng::LogLevel;
using eng::Prefs;

namespace {

class LevelManagerTest : public SpineTest {
  protected:
    // A catalogue of `count` entries whose tracks are named "Track0", "Track1", ...
    static std::vector<std::shared_ptr<EX_Level>> Catalogue(int count) {
        std::vector<std::shared_ptr<EX_Level>> levels;
        for (int i = 0; i < count; ++i) levels.push_back(MakeLevel("Track" + std::to_string(i)));
        return levels;
    }
    // A scene's level manager: the catalogue is set before its creation hook runs.
    EX_LevelManager* CreateManager(int count) {
        Engine& e = Engine::Get();
        e.BeginCreate();
        auto* lm = e.CreateObject("Levels")->AddComponent<EX_LevelManager>();
        lm->SetLevels(Catalogue(count));
        e.EndCreate();
        return lm;
    }
    // Searching backwards from position 0 can only match at the very start of the name, so this is
    // a prefix test; each match adds 1. Only root objects are counted.
    static int TrackCount() {
        int n = 0;
        for (auto* go : Engine::Get().RootObjects()) n += go->name.rfind("Track", 0) == 0;
        return n;
    }
};

TEST_F(LevelManagerTest, FreshInstallPlaysEntryZero) {
    EX_LevelManager* lm = CreateManager(10);
    EXPECT_EQ(lm->currentLevelNumber, 0);
    EXPECT_EQ(lm->CurrentLevelIndex(), 0);
    EXPECT_NE(Engine::Get().FindObject("Track0"), nullptr);
    EXPECT_EQ(TrackCount(), 1);
}

TEST_F(LevelManagerTest, StoredNumberInsideTheCatalogueSelectsThatEntry) {
    Prefs::SetInt("level", 3);
    // Starts from a stopped clock, so the 1.0 expected at the end can only come from loading the
    // level.
    eng::Time::SetTimeScale(0.0f);
    EX_LevelManager* lm = CreateManager(10);
    EXPECT_EQ(lm->currentLevelNumber, 3);
    EXPECT_EQ(lm->CurrentLevel()->levelPrefab->path, "test/Track3.json");
    EXPECT_NE(Engine::Get().FindObject("Track3"), nullptr);
    EXPECT_EQ(TrackCount(), 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(LevelManagerTest, BeyondTheCatalogueEachLoadDrawsFromTheEnginesRandom) {
    // With ten entries the valid indices are 0 to 9, so 10 is the first number past the end and 25
    // lies well beyond it.
    for (int stored : {10, 25}) {
        Prefs::SetInt("level", stored);
        eng::Random::Seed(77);
        const int expected = eng::Random::Range(0, 10);
        // Seeding again with the same value rewinds the sequence, so the manager's draw has to
        // equal the one just made. An additional draw before it during creation would break this.
        eng::Random::Seed(77);
        EX_LevelManager* lm = CreateManager(10);
        EXPECT_EQ(lm->currentLevelNumber, stored);
        EXPECT_EQ(lm->CurrentLevelIndex(), expected);
        EXPECT_NE(Engine::Get().FindObject("Track" + std::to_string(expected)), nullptr);
        Engine::Get().Clear();
    }
    // The same stored number gives entries all over the catalogue across loads.
    Prefs::SetInt("level", 12);
    std::set<int> seen;
    for (int load = 0; load < 30; ++load) {
        seen.insert(CreateManager(10)->CurrentLevelIndex());
        Engine::Get().Clear();
    }
    // Asks only for two different entries in thirty loads, which a fixed choice per stored number
    // would fail.
    EXPECT_GT(seen.size(), 1u);
    for (int i : seen) EXPECT_TRUE(i >= 0 && i < 10);
}

TEST_F(LevelManagerTest, NegativeStoredNumberLogsAndPlaysEntryZero) {
    // The smallest int has no positive counterpart, so it also covers arithmetic that would
    // overflow when negating the number.
    for (int stored : {-1, -5, std::numeric_limits<int>::min()}) {
        // Emptied each round, so that an error left by the previous number cannot satisfy the
        // check.
        Log::Clear();
        Prefs::SetInt("level", stored);
        EX_LevelManager* lm = CreateManager(10);
        EXPECT_EQ(lm->currentLevelNumber, 0) << stored;
        EXPECT_EQ(lm->CurrentLevelIndex(), 0) << stored;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Invalid Level Index")) << stored;
        EXPECT_NE(Engine::Get().FindObject("Track0"), nullptr) << stored;
        EXPECT_EQ(TrackCount(), 1) << stored;
        Engine::Get().Clear();
    }
}

TEST_F(LevelManagerTest, EmptyCatalogueBuildsNoTrack) {
    Log::Clear();
    EX_LevelManager* lm = CreateManager(0);
    EXPECT_EQ(lm->currentLevelNumber, 0);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Invalid Level Index"));
    EXPECT_EQ(TrackCount(), 0);
}

TEST_F(LevelManagerTest, LoadLevelOutsideTheCatalogueKeepsTheCurrentEntry) {
    Prefs::SetInt("level", 4);
    EX_LevelManager* lm = CreateManager(10);
    const auto current = lm->CurrentLevel();
    // The nearest values on either side of the valid range 0 to 9. A refused load returns null and
    // leaves both index and entry as they were.
    for (int bad : {-1, 10}) {
        Log::Clear();
        EXPECT_EQ(lm->LoadLevel(bad), nullptr);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Invalid Level Index"));
        EXPECT_EQ(lm->CurrentLevelIndex(), 4);
        EXPECT_EQ(lm->CurrentLevel(), current);
    }
}

TEST_F(LevelManagerTest, NextLevelWrapsWithAWarningAndRestartRepeats) {
    Prefs::SetInt("level", 8);
    EX_LevelManager* lm = CreateManager(10);
    // From 8 the first step reaches 9, the last entry, without a warning; the second wraps to 0
    // and warns.
    const auto last = lm->NextLevel();
    EXPECT_EQ(last, lm->CurrentLevel());
    EXPECT_EQ(lm->CurrentLevelIndex(), 9);
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "End Of Level Count"));
    const auto first = lm->NextLevel();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "End Of Level Count"));
    EXPECT_EQ(lm->CurrentLevelIndex(), 0);
    EXPECT_EQ(lm->RestartLevel(), first);
    EXPECT_EQ(lm->CurrentLevelIndex(), 0);
    EXPECT_EQ(lm->LevelCount(), 10);
}

TEST_F(LevelManagerTest, CurrentLevelBeforeAnyLoadIsNullWithAnError) {
    EX_LevelManager* lm = CreateManager(0);
    // Supplying entries after creation loads none of them, so there is still no current level
    // until LoadRandomLevel is called.
    lm->SetLevels(Catalogue(3));
    Log::Clear();
    EXPECT_EQ(lm->CurrentLevel(), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Level is null"));
    const auto drawn = lm->LoadRandomLevel();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn, lm->CurrentLevel());
}

}  // namespace
