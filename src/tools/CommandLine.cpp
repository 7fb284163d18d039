#include "tools/CommandLine.h"

#include <cstdio>
#include <iostream>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Validate.h"
#include "platform/core/Log.h"
#include "platform/shell/HeadlessRunner.h"
#include "platform/shell/RenderBench.h"
#include "platform/shell/Screenshot.h"
#include "platform/shell/Window.h"
#include "tools/GenerateLevel.h"
#include "tools/LevelBuilder.h"
#include "tools/LevelMap.h"
#include "tools/Options.h"
#include "tools/PlayLevels.h"
#include "tools/SetGround.h"
#include "tools/StartGame.h"

namespace sudsrun {

namespace {
int Validate(const Options& o) {
    eng::AssetDatabase::Get().SetRoot(!o.validateDir.empty() ? o.validateDir : DefaultAssetsDir(o));
    auto errors = eng::ValidateAssets();
    for (auto& e : errors) std::cout << e << "\n";
    return errors.empty() ? 0 : 1;
}
}  // namespace

int RunCommandLine(int argc, char** argv) {
    Options o;
    if (std::string err = ParseOptions(argc, argv, o); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n" << kUsage;
        return 1;
    }
    if (o.help) {
        std::cout << kUsage << kRenderUsage;
        return 0;
    }
    RenderOptions r;
    if (std::string err = ParseRenderOptions(o.rest, r); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n" << kUsage << kRenderUsage;
        return 1;
    }
    if (!o.rest.empty()) {
        std::cerr << "sudsrun: unknown option \"" << o.rest.front() << "\"\n" << kUsage;
        return 1;
    }
    eng::Log::SetVerbose(o.verbose);
    if (o.validate) return Validate(o);
    if (!o.buildLevelSource.empty()) return RunBuildLevel(o.buildLevelSource, o.buildLevelOut);
    if (o.generateSeed) return RunGenerateLevel(o);
    if (o.levelMap) return RunLevelMap(o, {*o.levelMap, o.levelMapFile, float(o.mapScale), {}});
    if (!o.setGroundFile.empty()) {
        eng::AssetDatabase::Get().SetRoot(DefaultAssetsDir(o));
        return RunSetGround(o.setGroundFile);
    }
    const bool drawing = !r.screenshotPath.empty() || r.benchmark;
    const bool bot = o.autoplay || o.noSteer;
    // Only the player's own game plays on the default save: a screenshot, a
    // benchmark or the bot would leave its level and money there.
    if ((drawing || bot) && o.savePath.empty()) o.savePath = ":memory:";
    // Playing levels is headless: as fast as the game can be simulated, one line a level.
    if (bot && !drawing) return RunAutoplay(o);
    // The shells start the game with the stored level (--level) and the bot.
    if (!r.screenshotPath.empty()) return RunScreenshot(o, r, StarterFor(o));
    if (r.benchmark) {
        // The render benchmark measures a level as it is played: the bot plays it
        // unless the baseline was asked for.
        Options played = o;
        if (!played.noSteer) played.autoplay = true;
        return RunBenchmarkRender(played, r, StarterFor(played));
    }
    // A state dump is a headless run's result: never open a window for one.
    if (o.headless || !o.dumpState.empty()) return RunHeadless(o, StarterFor(o));
    return RunWindowed(o, StarterFor(o), r.width, r.height, r.scale);
}

}  // namespace sudsrun
