#pragma once
// Lets the bot play inside a loop that only ticks the engine (the drawing
// shells): after every frame it decides the next frame's pointer input, as it
// does before each tick in the headless runs.
#include "tools/AutoplayBot.h"

namespace sudsrun {

// Starts the bot on the running game; it plays until the engine is cleared.
void AttachAutoplay(AutoplayBot::Mode mode, float frameSeconds);
// The attached bot, or null.
AutoplayBot* AttachedAutoplay();

}  // namespace sudsrun
