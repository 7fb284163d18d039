#pragma once
// Runs the game without a window: fixed frame time, scripted input, optional
// state dump at the end. Deterministic for the same assets, save, seed and trace.
#include <string>

#include "platform/shell/Options.h"

namespace sudsrun {

// The asset folder: --assets, else the source tree's assets/.
std::string DefaultAssetsDir(const Options& o);

// Sets up services (assets, save, events, seed), loads scene 0 and returns an
// error text on failure. Shared by every shell.
std::string StartGame(const Options& o);
// Quits the game, closes the services.
void StopGame();

int RunHeadless(const Options& o);

}  // namespace sudsrun
