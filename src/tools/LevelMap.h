#pragma once
// The level map for designers: the whole track of one catalogue level seen
// from above, drawn without a display from the level as the game builds it.
// Tall and narrow, start at the bottom, lanes to scale; every object a clear
// symbol in its material's colour, with labels for gate values, bucket
// starting levels, money values and wall tiers, and a ruler every 50 metres.
#include <string>

#include "tools/MapPainter.h"
#include "tools/Options.h"

namespace sudsrun {

struct LevelMapOptions {
    int level = 0;     // catalogue index (0-based, as --level)
    std::string file;  // the PNG to write
    float pixelsPerMetre = 5.0f;
    std::string title;  // the heading; "Level N" when empty
};

// Where a point of the road lands on the map, in pixels from the top left.
struct LevelMapFrame {
    float left = 0.0f, top = 0.0f;  // pixel of x = -kHalfSpan, and of the far end of the road
    float zMax = 0.0f;              // metres at the top edge of the road's area
    float scale = 0.0f;             // pixels per metre
    float PixelX(float x) const { return left + (x + MapPainter::kHalfSpan) * scale; }
    float PixelY(float z) const { return top + (zMax - z) * scale; }
};

// Loads the game at the level headless, draws its track and writes the PNG.
// Returns an error text, empty on success; `frame` (if given) tells where
// the road landed.
std::string DrawLevelMap(const Options& game, const LevelMapOptions& map,
                         LevelMapFrame* frame = nullptr);

// sudsrun --level-map N FILE [--map-scale PX]: the exit code.
int RunLevelMap(const Options& game, const LevelMapOptions& map);

}  // namespace sudsrun
