#pragma once
// Runs the game without a window: fixed frame time, scripted input, optional
// state dump at the end. Deterministic for the same assets, save, seed and trace.
#include <functional>
#include <string>

#include "platform/core/Error.h"
#include "platform/shell/Options.h"

namespace sudsrun {

// The asset folder: --assets, else the source tree's assets/.
std::string DefaultAssetsDir(const ShellOptions& o);

// Sets up the services (assets, save, events, seed), calls `beforeFirstScene`
// (the game stores what its first scene reads) and loads scene 0; an error text
// on failure. Every game start goes through here.
[[nodiscard]] eng::Error StartEngine(const ShellOptions& o,
                                     const std::function<void()>& beforeFirstScene);
// Quits the game, closes the services.
void StopGame();

// Starts the game for a shell, from the options as the shell holds them; an
// error text on failure. The program's main gives the one that knows the game
// (tools/StartGame.h).
using GameStarter = std::function<std::string(const ShellOptions&)>;

int RunHeadless(const ShellOptions& o, const GameStarter& start);

}  // namespace sudsrun
