/*
 * Registers the component types and the level source check before the command line is run.
 */
#include "framework/GameComponents.h"
#include "platform/frame/PlatformComponents.h"
#include "tools/CommandLine.h"
#include "tools/LevelSourceCheck.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    sudsrun::AddLevelSourceCheck();
    return sudsrun::RunCommandLine(argc, argv);
}
