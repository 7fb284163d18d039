#include "framework/GameComponents.h"
#include "platform/assets/Validate.h"
#include "platform/frame/PlatformComponents.h"
#include "tools/CommandLine.h"
#include "tools/DailyMaker.h"
#include "tools/LevelSourceCheck.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    sudsrun::OfferDailyLevels();
    sudsrun::AddLevelSourceCheck();
    // Without its sound cues the game plays silent, with an error at every
    // start: a folder that lacks them does not pass --validate.
    eng::RequireAsset("cues/sounds.json");
    return sudsrun::RunCommandLine(argc, argv);
}
