#pragma once
// Gives the game the level generator (tools/LevelProof.h) as the maker of its
// daily level; the programs that run the game call it at start-up.
#include <string>

#include "platform/core/Error.h"

namespace sudsrun {

void OfferDailyLevels();

// --daily: makes today's level and loads it in place of the stored level's, as
// the start screen's button does; call it between frames, after StartGame. An
// error text, empty on success.
[[nodiscard]] eng::Error StartDailyLevel();

}  // namespace sudsrun
