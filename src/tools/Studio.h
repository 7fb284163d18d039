#pragma once
// The level studio's work on a level source, for the studio page (editor.html)
// and its tests: checking a source and drawing its map, playing it with the
// bot and the no-steer baseline, and drawing a generated level to start from.
// Each answer is JSON text. Everything runs in the engine started for the
// studio (StartStudio): headless, on a store in memory, analytics held, so
// nothing the studio plays reaches the player's store or events.
#include <cstdint>
#include <string>

#include "platform/render/PngFile.h"
#include "tools/Options.h"

namespace sudsrun {

// Starts the studio's engine (assets from `o`, or the default folder). An
// error text, empty on success.
std::string StartStudio(const Options& o);

// Reads and builds `source`, then draws its map at `pixelsPerMetre`:
// {"ok": bool, "name": ..., "segments": N,
//  "errors": [{"segment": N, "text": ...}]  (segment 0: the level as a whole),
//  "map": {"width": W, "height": H} or null}
// The map's pixels (RGBA, rows top to bottom) are left in `map`.
std::string CheckStudioSource(const std::string& source, float pixelsPerMetre, eng::Pixels& map);

// Plays `source` with the bot, then the baseline, each on a fresh store:
// {"ok": bool, "errors": [...], "passed": bool, "why": ..., "ms": wall time,
//  "bot": {"won", "seconds", "earned"}, "baseline": {...}}
std::string PlayStudioSource(const std::string& source);

// The generator's level for a seed and difficulty: {"ok", "source", "seed", "error"}.
std::string GenerateStudioSource(uint32_t seed, int difficulty);

}  // namespace sudsrun
