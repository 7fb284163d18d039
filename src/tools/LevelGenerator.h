#pragma once
// The level generator's grammar: a level source (tools/LevelSource.h) drawn from
// a seed at a difficulty from 1 to 10. Each difficulty brings in the mechanics in
// the order the thirty levels bring them in: soap and buckets, then gates, cut
// gates, obstacles, moving obstacles and traps, dirt, one wall, two walls (the
// second a tier up), money on the road, and three walls. The same seed and
// difficulty always give the same text. Whether a drawn level is fit to play is
// for the proof (tools/LevelProof.h) to say.
#include <cstdint>
#include <string>

namespace sudsrun {

constexpr int kLeastDifficulty = 1;
constexpr int kMostDifficulty = 10;

// The source's text (JSON, ending in a line break); difficulty within 1 to 10.
std::string DrawLevelSource(uint32_t seed, int difficulty);

}  // namespace sudsrun
