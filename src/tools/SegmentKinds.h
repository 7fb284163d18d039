#pragma once
// The kinds of segment a level source holds, each one row of one table: the
// keys it takes besides "ground", where its "left" and "right" lanes stand, the
// template and name the builder gives what it places, and its four steps: how
// the source reader parses it, how far it moves the cursor on, how the builder
// writes it into the track template and how the level map draws it. The source
// reader, the builder and the map walk the segments and leave every kind's own
// work to its row; a new kind of thing on the road is a new row (and its steps)
// in SegmentKinds.cpp.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "phases/SecondPhaseController.h"
#include "tools/LevelSource.h"

namespace eng {
class Component;
}

namespace sudsrun {

class SourceReader;
class TrackWriter;
class MapPainter;

struct SegmentKind {
    std::string_view name{};                  // the segment's key: "soap", "gates", ...
    std::vector<std::string_view> options{};  // the keys it takes besides "ground"
    double lane = 0.0;                // x of its "left" and "right" lanes (0: it has no lanes)
    std::string_view templatePath{};  // what the builder places ("" where it depends on the piece)
    std::string_view nameBase{};      // the placed objects' names: base + count
    bool afterFinish = false;         // may come after the finish (only the run-out does)
    int mapLayer = 0;  // the map draws lower layers first; within one, in the order made

    // Reads the kind's own keys of `segment` (whose value under the kind's key
    // is `value`) into `s`, failing through the reader; checks its place on the
    // road, which stands at the reader's road().z.
    void (*parse)(SourceReader& r, const nlohmann::ordered_json& segment,
                  const nlohmann::ordered_json& value, SourceSegment& s) = nullptr;
    // Metres the cursor moves on from where the segment stands (after its ground).
    double (*advance)(const SourceSegment& s) = nullptr;
    // Places the segment's things, standing at z, into the track.
    void (*build)(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s,
                  double z) = nullptr;
    // Whether a component of the level as the game built it is one of this
    // kind's objects, and how the map draws it.
    bool (*owns)(const eng::Component& c) = nullptr;
    void (*draw)(MapPainter& p, const eng::Component& c) = nullptr;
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

// The road every level shares, in metres.
namespace RoadLayout {
// Half the road's width: nothing may reach past it.
inline constexpr double kHalfWidth = 5.0;
}  // namespace RoadLayout

// A wall section along the road, from where it stands (metres).
namespace WallLayout {
// Where the player comes back to the road.
inline constexpr double kReturn = SecondPhaseController::kReturnDistance;
// The road is broken under the wall from here to here.
inline constexpr double kGapFrom = 4.0;
inline constexpr double kGapTo = 28.0;
// The wall's face as the map draws it.
inline constexpr double kFaceTo = 20.0;
// The least road from a bucket to the next wall: over a second's run, so that
// the bucket's soap (fed a second after the pour) reaches the wall first.
inline constexpr double kAfterBucket = 14.0;
}  // namespace WallLayout

// The run-out's pickups, from the finish (metres).
namespace RunOutLayout {
inline constexpr double kFirst = 44.0;  // the first pickup, past the finish
inline constexpr double kEvery = 6.0;   // between pickups
inline constexpr double kX = 2.2;       // left and right by turns, the final one in the middle
}  // namespace RunOutLayout

}  // namespace sudsrun
