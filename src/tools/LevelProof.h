#pragma once
// Proving a level before anyone plays it: a level source is built in memory
// into its track template (tools/LevelBuilder.h), the template is validated,
// and the bot and the no-steer baseline play it in the running engine. A level
// passes when the bot wins it within the 25 to 60 s band and earns at least
// twice what the baseline earns (when the baseline earns anything).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "tools/LevelSource.h"
#include "tools/PlayLevels.h"

class EX_Level;

namespace sudsrun {

constexpr double kShortestLevelSeconds = 25.0;
constexpr double kLongestLevelSeconds = 60.0;

// The level a parsed source makes: its track template built in memory (never
// written to a file) and its theme. Null with the reasons in `errors`, which
// include every fault the template's validation finds.
[[nodiscard]] std::shared_ptr<EX_Level> MakeLevel(const LevelSource& source,
                                                  std::vector<eng::Error>& errors);

struct Proof {
    bool passed = false;
    std::string why;  // why it did not pass
    LevelResult bot, baseline;
};

// Plays `level` with the bot, then with the baseline, each from a fresh save
// kept in memory: the store in use is set aside and left untouched, sounds,
// haptics and analytics are held, an input trace waits, the clock and the
// random generator go on from where they were. Needs
// the engine started (assets, build list); the scene it leaves behind is the
// baseline's, so load the one wanted next.
Proof ProveLevel(const std::shared_ptr<EX_Level>& level, float frameSeconds = 1.0f / 60.0f);

// A generated level: what was drawn, from which seed, and how it was proven.
struct GeneratedLevel {
    uint32_t seed = 0;  // the seed whose level passed
    int tries = 0;      // seeds drawn until one passed (1 when the first did)
    std::string source;
    std::shared_ptr<EX_Level> level;
    Proof proof;
};

// How many seeds the generator draws before it gives up.
constexpr int kMostTries = 64;

// Draws the level of `seed` at `difficulty` and proves it; a level that fails
// is dropped and the next seed drawn. False, with the reason, when none of
// kMostTries seeds passes. Needs the engine started, as ProveLevel does.
[[nodiscard]] eng::Error GenerateLevel(uint32_t seed, int difficulty, GeneratedLevel& out);

}  // namespace sudsrun
