#pragma once
// Whole-road tests play the real game scene and its catalogue headless, through
// the same start-up as the command line, each on a fresh save in a temporary
// folder. SUDSRUN_CONTENT_ASSETS may point the suite at another asset folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "framework/DailyRun.h"
#include "framework/EX_LevelManager.h"
#include "framework/SharedRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Gcc12Quirks.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Calendar.h"
#include "platform/services/Haptics.h"
#include "platform/services/Input.h"
#include "tools/Options.h"
#include "tools/StartGame.h"

namespace content {

// The source folder's name is short enough for the string's own buffer in some
// checkouts, and GCC 12 then misreads the append where Start inlines it (see
// Gcc12Quirks.h).
SUDSRUN_GCC12_FALSE_POSITIVE_BEGIN
inline std::string AssetsDir() {
    if (const char* dir = std::getenv("SUDSRUN_CONTENT_ASSETS"); dir && *dir) return dir;
    return std::string(SUDSRUN_SOURCE_DIR) + "/assets";
}

// A fresh temporary folder for one test's save and events.
inline std::filesystem::path FreshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("sudsrun_content_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class ContentTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // A daily or shared level a test left running, and the test's date, end with it.
    void TearDown() override {
        SharedRun::End();
        DailyRun::End();
        DailyRun::SetMaker(nullptr);
        eng::Calendar::SetToday(0);
        if (started_) sudsrun::StopGame();
        std::filesystem::remove_all(folder_);
        eng::Log::SetEcho(true);
        EngineFixture::TearDown();
    }

    // The command line's start-up options for a fresh save at level `level`.
    [[nodiscard]] sudsrun::Options StartOptions(int level, unsigned seed = 7,
                                                const std::string& saveName = "save.db") const {
        sudsrun::Options o;
        o.headless = true;
        o.assetsDir = AssetsDir();
        o.savePath = (folder_ / saveName).string();
        o.eventsPath = (folder_ / "events.jsonl").string();
        o.seed = seed;
        o.level = level;
        return o;
    }

    // Starts the game with `o`; false (with the reason recorded as a failure) when it cannot.
    bool StartWith(const sudsrun::Options& o) {
        const std::string err = sudsrun::StartGame(o);
        EXPECT_EQ(err, "");
        started_ = err.empty();
        return started_;
    }

    // Starts the game on a fresh save at level `level`.
    bool Start(int level, unsigned seed = 7, const std::string& saveName = "save.db") {
        return StartWith(StartOptions(level, seed, saveName));
    }

    // Runs the engine `n` frames of a sixtieth of a second.
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) eng::Engine::Get().Tick(1.0f / 60.0f);
    }

    static int CatalogueSize() {
        EX_LevelManager* levels = EX_LevelManager::Instance();
        return levels ? levels->LevelCount() : 0;
    }

    std::filesystem::path folder_;
    bool started_ = false;
};
SUDSRUN_GCC12_FALSE_POSITIVE_END

}  // namespace content
