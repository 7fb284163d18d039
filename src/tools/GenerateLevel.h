#pragma once
// sudsrun --generate-level SEED [--difficulty 1-10] OUT|- [--map PNG]: draws a
// level from the seed, proves it (tools/LevelProof.h), trying the next seed
// until one passes, and writes the passing level's source; with --map also its
// map. Prints what it found: the seed that passed, the tries, the bot's and the
// baseline's figures.
#include "tools/Options.h"

namespace sudsrun {

// The difficulty when none is given.
constexpr int kDefaultDifficulty = 5;

int RunGenerateLevel(const Options& o);

}  // namespace sudsrun
