#pragma once
// The kinds of segment a level source holds, each in one row: the keys it takes
// besides "ground", where its "left" and "right" lanes stand, the template and
// name the builder gives what it places, and how far it moves the cursor on. The
// source reader, the builder and the map read this table; a new kind of thing
// on the road is a new row here, its parse step in LevelSource.cpp and its
// build step in LevelBuilder.cpp.
#include <string>
#include <string_view>
#include <vector>

#include "phases/SecondPhaseController.h"
#include "tools/LevelSource.h"

namespace sudsrun {

struct SegmentKind {
    std::string_view name;                  // the segment's key: "soap", "gates", ...
    std::vector<std::string_view> options;  // the keys it takes besides "ground"
    double lane = 0.0;              // x of its "left" and "right" lanes (0: it has no lanes)
    std::string_view templatePath;  // what the builder places ("" for patches and groups)
    std::string_view nameBase;      // the placed objects' names: base + count
};

// Every kind, in the order errors list them.
const std::vector<SegmentKind>& SegmentKinds();
// The kind of this name, or null.
const SegmentKind* FindSegmentKind(std::string_view name);
// "soap, dirt, gates, ..." for messages.
std::string SegmentKindNames();
// Metres the cursor moves on from where a segment stands (after its ground):
// a patch's length, a wall's return, a row of money's spacing, else nothing.
double SegmentAdvance(const SourceSegment& segment);

// A wall section along the road, from where it stands (metres).
namespace WallLayout {
// Where the player comes back to the road.
inline constexpr double kReturn = SecondPhaseController::kReturnDistance;
// The road is broken under the wall from here to here.
inline constexpr double kGapFrom = 4.0;
inline constexpr double kGapTo = 28.0;
// The wall's face as the map draws it.
inline constexpr double kFaceTo = 20.0;
}  // namespace WallLayout

}  // namespace sudsrun
