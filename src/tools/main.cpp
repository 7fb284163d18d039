/*
 * Registers the platform, render and game component types, adds the level source check, then
 * returns the command line's exit code.
 */
#include "framework/GameComponents.h"
#include "platform/assets/PlatformComponents.h"
#include "platform/render/RenderComponents.h"
#include "tools/CommandLine.h"
#include "tools/LevelSourceCheck.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    eng::RegisterRenderComponents();
    RegisterGameComponents();
    sudsrun::AddLevelSourceCheck();
    return sudsrun::RunCommandLine(argc, argv);
}
