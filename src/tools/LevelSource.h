#pragma once
// A level source: the short, hand-written description of one level's track
// that the level builder turns into the track template. The track is an
// ordered list of segments; each segment leaves `ground` metres of bare road
// after the previous one and then places one kind of thing:
//
//   {"ground": 9.8, "soap": {"centre": "size"}, "length": 18.2, "width": 6}
//   {"ground": 6, "dirt": "right", "length": 18.6}
//   {"ground": 11, "gates": {"left": "size +20", "right": "strength -10"}}
//   {"ground": 8, "obstacles": ["left", "right"]}
//   {"ground": 8, "moving": "left", "swing": 5, "time": 1}
//   {"ground": 8, "trap": "right", "delay": 1}
//   {"ground": 8, "bucket": "right", "fill": 0.6}
//   {"ground": 5, "money": {"left": 10}, "count": 4, "every": 6}
//   {"ground": 14, "wall": 1}
//   {"ground": 16, "finish": true}
//   {"runout": [10, 15, 20, 25, 40]}
//
// Lanes are "left", "centre", "right" or an x in metres (negative is left);
// lengths and distances are metres along the track. Soap and dirt patches
// move the cursor on by their length, a wall by the 35 metres to where the
// player comes back to the road, a row of money by its spacing; everything
// else stands at the cursor. A wall stands at least 14 metres after a bucket.
#include <string>
#include <vector>

#include "platform/core/Error.h"

namespace sudsrun {

// One thing placed across the road: its lane (x in metres) and, by kind, a
// soap or gate kind ("size", "strength") and a value (gate points, money).
struct SourcePiece {
    double x = 0.0;
    std::string kind;
    double value = 0.0;
};

struct SourceSegment {
    int number = 0;    // 1-based, as errors name it
    std::string what;  // soap, dirt, gates, obstacles, moving, trap, bucket, money, wall, finish,
                       // runout
    double ground = 0.0;  // bare road before it
    double length = 0.0;  // soap and dirt patches
    double width = 0.0;   // soap and dirt patches; 0 for the lane's usual width
    std::vector<SourcePiece> pieces;
    double fill = 0.0;           // bucket: its starting fill level
    double delay = -1.0;         // trap: start delay (negative: the template's)
    double swing = 0.0;          // moving: sideways reach (0: the template's)
    double time = 0.0;           // moving: seconds per swing (0: the template's)
    int tier = 1;                // wall: the squeegee tier it starts at
    int count = 1;               // money: pickups in the row
    double every = 6.0;          // money: metres between them
    std::vector<double> runout;  // runout: pickup values, the last one final
};

struct LevelSource {
    std::string path;  // as errors name it
    std::string name;
    std::string purpose;
    std::string theme;    // a theme's name: its file is themes/<theme>.json
    double behind = 8.0;  // road behind the start line
    std::vector<SourceSegment> segments;
};

// Reads a level source from its text. Errors name `path` and, where it is at
// fault, the segment ("levels/src/level_03.json: segment 4 (gates): ...").
[[nodiscard]] bool ParseLevelSource(const std::string& path, const std::string& text,
                                    LevelSource& out, std::vector<eng::Error>& errors);

// The lane names' x for each kind of thing, and a thing's x from its lane.
bool LaneX(const std::string& what, const std::string& lane, double& x);

}  // namespace sudsrun
