#pragma once
// Starting the game from the command line's options: the engine's start with
// the level to play stored first, and the bot when it is asked for.
#include <string>

#include "platform/core/Error.h"
#include "platform/shell/HeadlessRunner.h"
#include "tools/Options.h"

namespace sudsrun {

// Starts the engine (StartEngine) with --level or the first of --levels stored
// under "level" before scene 0 is built, the date of --date, and with --daily
// the daily level; an error text on failure.
[[nodiscard]] eng::Error StartGame(const Options& o);

// The starter the shells call for `o`: StartGame with the shell's options as the
// shell holds them, then the bot for --autoplay / --no-steer (and its shop) and
// the first-time gestures for --onboarding.
GameStarter StarterFor(const Options& o);

}  // namespace sudsrun
