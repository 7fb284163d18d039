/*
 * Hands DailyRun a callback that generates a level from a seed and difficulty; a failure is logged
 * and becomes a null level. Starting today's level installs the callback if none is set, begins
 * the run, then reloads scene 0.
 */
#include "tools/DailyMaker.h"

#include "framework/DailyRun.h"
#include "framework/EX_Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tools/LevelProof.h"

namespace sudsrun {

void OfferDailyLevels() {
    DailyRun::SetMaker([](uint32_t seed, int difficulty) -> std::shared_ptr<EX_Level> {
        GeneratedLevel g;
        if (eng::Error error = GenerateLevel(seed, difficulty, g); !error.empty()) {
            eng::Log::Warning("daily level: " + error);
            return nullptr;
        }
        return g.level;
    });
}

std::string StartDailyLevel() {
    if (!DailyRun::CanMake()) OfferDailyLevels();
    eng::Error made = DailyRun::Begin();
    // The generator's plays replaced the scene: build it again either way.
    if (!eng::Engine::Get().LoadSceneNow(0)) return "cannot load scene 0";
    // Begin's error waits until the scene is back; a failed reload takes its place.
    return made;
}

}  // namespace sudsrun
