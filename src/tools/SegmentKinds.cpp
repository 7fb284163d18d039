/*
 * Holds the table of segment kinds, from which a level source is parsed, laid out, written as a
 * track and drawn on a map. For each kind, parse turns JSON into a SourceSegment, advance gives
 * the metres it takes up, and build hands its pieces to the TrackWriter; owns and draw work on the
 * components of a loaded scene instead. Order matters in two places: parsing leaves the last
 * bucket and the finish in the reader's road for walls and the run-out to check, and the finish
 * must be built before the run-out, which is placed from it.
 */
#include "tools/SegmentKinds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "phases/Finish.h"
#include "phases/SecondPhaseController.h"
#include "platform/core/Engine.h"
#include "tools/LevelSourceLimits.h"
#include "tools/MapPainter.h"
#include "tools/SourceReader.h"
#include "tools/TrackWriter.h"
#include "track/Bucket.h"
#include "track/Gate.h"
#include "track/Money.h"
#include "track/Obstacle.h"
#include "track/ObstacleMovement.h"
#include "track/SoapGround.h"
#include "track/Traps.h"

namespace sudsrun {

namespace {

using Json = nlohmann::ordered_json;
using MapColours::kInk;
using MapColours::kPlate;
using MapColours::kWhite;

// --- Shared by several kinds -------------------------------------------------------

std::string Capitalised(const std::string& kind) {
    std::string s = kind;
    // toupper is undefined for negative values, which a plain char can hold, hence the cast. An
    // empty string is returned as it is.
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// The format must take exactly one double; text beyond 63 characters is cut.
std::string Format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// A pickup's money: positive and at most kMostMoneyValue.
bool MoneyValue(const Json& v) {
    // The type is tested first because get<double> throws on a string or an object. Zero is
    // refused, the upper limit itself is allowed.
    return v.is_number() && v.get<double>() > 0.0 && v.get<double>() <= kMostMoneyValue;
}

void FailMoneyValue(SourceReader& r, const Json& value) {
    r.Fail("a money value is a positive number up to 1000000, not " + value.dump());
}

// One lane or a list of them, each a thing of the segment.
void ParseLanes(SourceReader& r, const Json& v, SourceSegment& s) {
    // A single lane is wrapped in a one-element array so that both forms run through the same
    // loop. An empty list adds no piece, and a lane the reader turns down is left out.
    for (const Json& lane : v.is_array() ? v : Json::array({v})) {
        SourcePiece p;
        if (r.Lane(lane, p.x)) s.pieces.push_back(p);
    }
}

// The component as one of the game's types, or null.
template <class T>
const T* As(const eng::Component& c) {
    // Casting the pointer gives null on a mismatch, where casting the reference would throw. The
    // owns functions rest on this.
    return dynamic_cast<const T*>(&c);
}

// Things that stand where the cursor is.
double Stands(const SourceSegment&) {
    return 0.0;
}

// Hazards are yellow and black, as on the road; their sweeps and swings in dark ink.
constexpr Rgba kHazardInk{70, 50, 20};

// --- Soap and dirt patches -----------------------------------------------------------

// A patch's width: the source's, else the lane's usual one (a patch in the
// middle is wider than one beside it).
double PatchWidth(const SourceSegment& s, const SourcePiece& p) {
    // A width of zero or less counts as not given. Parsing and building both ask here, so the
    // width checked against the road is the width that gets built.
    return s.width > 0.0 ? s.width : (p.x == 0.0 ? 5.0 : 4.5);
}

// Length is required, width may be left out. It has to run before CheckPatchesOnRoad, which needs
// the width.
void ParsePatchSize(SourceReader& r, const Json& j, SourceSegment& s) {
    if (!j.contains("length")) r.Fail("needs \"length\" in metres");
    r.Number(j, "length", s.length, 1.0, 100.0);
    r.Number(j, "width", s.width, 1.0, 10.0);
}

// A patch must stay on the road, whatever its lane.
void CheckPatchesOnRoad(SourceReader& r, const SourceSegment& s) {
    // Half the width is added on the outer side of the lane: a patch at x 2.5 with the usual width
    // reaches 2.5 + 2.25 = 4.75. The tiny margin lets a patch end exactly on the road's edge
    // despite rounding.
    for (const SourcePiece& p : s.pieces)
        if (std::fabs(p.x) + 0.5 * PatchWidth(s, p) > RoadLayout::kHalfWidth + 1e-9)
            r.Fail("the patch at x " + SourceReader::Text(p.x) + " reaches off the road");
}

void ParseSoap(SourceReader& r, const Json& j, const Json& v, SourceSegment& s) {
    ParsePatchSize(r, j, s);
    if (!v.is_object() || v.empty()) {
        r.Fail("\"soap\" maps lanes to kinds: {\"left\": \"size\"}");
    } else {
        // A bad entry is reported and skipped, so the lanes after it are still looked at. The kind
        // must be one of the two words because BuildSoap puts it straight into the template's file
        // name.
        for (const auto& [lane, kind] : v.items()) {
            SourcePiece p;
            if (!kind.is_string() ||
                (kind.get<std::string>() != "size" && kind.get<std::string>() != "strength")) {
                r.Fail("soap kind " + kind.dump() + " is neither \"size\" nor \"strength\"");
                continue;
            }
            p.kind = kind.get<std::string>();
            if (r.LaneKey(lane, p.x)) s.pieces.push_back(p);
        }
    }
    CheckPatchesOnRoad(r, s);
}

void ParseDirt(SourceReader& r, const Json& j, const Json& v, SourceSegment& s) {
    ParsePatchSize(r, j, s);
    // Like ParseLanes, but each piece is also given its kind.
    for (const Json& lane : v.is_array() ? v : Json::array({v})) {
        SourcePiece p;
        p.kind = "dirt";
        if (r.Lane(lane, p.x)) s.pieces.push_back(p);
    }
    CheckPatchesOnRoad(r, s);
}

// The next segment starts where the patch ends.
double PatchAdvance(const SourceSegment& s) {
    return s.length;
}

// A soap or dirt patch from z to z + length: the plane is ten metres a
// unit of scale; its sign stands beside the road near the patch's start,
// at its own size whatever the patch's scale.
// Soap gives bubbles over the whole patch.
Json Patch(const SourceSegment& seg, const SourcePiece& p, double z, const std::string& tpl,
           const std::string& name, bool bubbles) {
    // Soap and dirt signs stand beside the road.
    constexpr double kSignX = 5.6;
    // A patch 4.5 m wide and 20 m long gets the scale 0.45 by 2.
    const double sx = PatchWidth(seg, p) / 10.0, sz = seg.length / 10.0;
    // The sign's distance from the patch's own centre, in metres. A patch at x -2.5 has its sign
    // at -5.6 + 2.5 = -3.1, so at -5.6 on the road. A patch in the middle has its sign on the
    // left.
    const double signX = (p.x > 0.0 ? kSignX : -kSignX) - p.x;
    Json over;
    over["."] = {{"object", {{"scale", TrackWriter::Vec(sx, 1, sz)}}}};
    // The sign inherits the patch's scale, so its offset across and its size are divided by it.
    // The -4 along the road is left to stretch: for a 20 m patch it means 8 m before the centre, 2
    // m past the start, and in general a tenth of the length in.
    over["Sign"] = {{"object",
                     {{"position", TrackWriter::Vec(signX / sx, 0, -4)},
                      {"scale", TrackWriter::Vec(1 / sx, 1, 1 / sz)}}}};
    if (bubbles)
        over["Bubbles"] = {
            {"ParticleSystem", {{"shape", {{"scale", TrackWriter::Vec(sx, 1, sz)}}}}}};
    Json j;
    j["template"] = tpl;
    j["name"] = name;
    // z is the patch's near edge but a plane is placed by its centre, hence half the length.
    j["position"] = TrackWriter::Vec(p.x, 0.01, z + 0.5 * seg.length);
    j["overrides"] = std::move(over);
    return j;
}

// The template and the name both follow from each piece's kind, which is why the soap row of the
// table has neither: "size" gives soap_ground_size.json and the base name SoapSize.
void BuildSoap(TrackWriter& w, const SegmentKind&, const SourceSegment& s, double z) {
    for (const SourcePiece& p : TrackWriter::Sorted(s.pieces))
        w.Place(Patch(s, p, z, "templates/soap_ground_" + p.kind + ".json",
                      w.Name("Soap" + Capitalised(p.kind)), true));
}

void BuildDirt(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double z) {
    for (const SourcePiece& p : TrackWriter::Sorted(s.pieces))
        w.Place(Patch(s, p, z, std::string(kind.templatePath), w.Name(std::string(kind.nameBase)),
                      false));
}

constexpr Rgba kSizeSoap{89, 191, 255};
constexpr Rgba kStrengthSoap{255, 115, 153};
constexpr Rgba kDirt{107, 77, 46};

// IsSoap and IsDirt split the SoapGround components between them: whatever is not Dirt is soap, so
// a ground belongs to exactly one of the two.
bool IsSoap(const eng::Component& c) {
    const auto* g = As<SoapGround>(c);
    return g && g->Type != SoapGroundType::Dirt;
}
bool IsDirt(const eng::Component& c) {
    const auto* g = As<SoapGround>(c);
    return g && g->Type == SoapGroundType::Dirt;
}

// The component must be one that IsSoap accepts, since the cast is unchecked. The same holds for
// the other draw functions and the owns function in their row.
void DrawSoap(MapPainter& p, const eng::Component& c) {
    const auto& g = static_cast<const SoapGround&>(c);
    const eng::Bounds b = MapPainter::BoundsOf(g.gameObject());
    p.Box(b.min().x, b.min().z, b.max().x, b.max().z,
          g.Type == SoapGroundType::Strength ? kStrengthSoap : kSizeSoap);
}

void DrawDirt(MapPainter& p, const eng::Component& c) {
    const eng::Bounds b = MapPainter::BoundsOf(c.gameObject());
    p.Box(b.min().x, b.min().z, b.max().x, b.max().z, kDirt);
    // Clods in a grid, starting 1 m in and 0.7 m from the side, then every 2 m along and 1.4 m
    // across. A patch 4.5 m wide and 20 m long gets ten rows of three. They stay at least a pixel
    // in radius on a small map.
    for (float z = b.min().z + 1.0f; z < b.max().z; z += 2.0f)
        for (float x = b.min().x + 0.7f; x < b.max().x; x += 1.4f)
            p.canvas().FillCircle(p.X(x), p.Y(z), std::max(1.0f, p.S(0.25f)), Rgba{70, 50, 30});
}

// --- Gates ---------------------------------------------------------------------------

// "size +20", "strength -10": a gate's kind and signed value.
bool GateText(const std::string& text, std::string& kind, double& value) {
    // Split at the first space, so a second space would land in front of the sign and the text is
    // refused. kind may already be written when false is returned; callers must then ignore it.
    const size_t space = text.find(' ');
    if (space == std::string::npos) return false;
    kind = text.substr(0, space);
    if (kind != "size" && kind != "strength") return false;
    const std::string number = text.substr(space + 1);
    // The sign is compulsory: "size 20" is refused, "size +20" is taken.
    if (number.size() < 2 || (number[0] != '+' && number[0] != '-')) return false;
    char* end = nullptr;
    const long v = std::strtol(number.c_str(), &end, 10);
    // strtol stops at the first character it can't read, so the end must be the end of the text:
    // "+20x" fails here. Zero is refused too, and the size of the change is limited to 1000.
    if (end != number.c_str() + number.size() || v == 0 || std::labs(v) > 1000) return false;
    value = double(v);
    return true;
}

void ParseGates(SourceReader& r, const Json&, const Json& v, SourceSegment& s) {
    if (!v.is_object() || v.empty()) {
        r.Fail("\"gates\" maps lanes to \"size +20\" and the like");
        return;
    }
    // GateText fills the piece directly; one it has refused is dropped by the continue, with
    // whatever was written into it.
    for (const auto& [lane, gate] : v.items()) {
        SourcePiece p;
        if (!gate.is_string() || !GateText(gate.get<std::string>(), p.kind, p.value)) {
            r.Fail("gate " + gate.dump() + " is not \"size +N\" or \"strength -N\"");
            continue;
        }
        if (r.LaneKey(lane, p.x)) s.pieces.push_back(p);
    }
}

// The kind chooses the template and is part of the name, as with soap. The value was read as a
// whole number of at most 1000 either way, so turning the double back into an int loses nothing.
void BuildGates(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double z) {
    for (const SourcePiece& p : TrackWriter::Sorted(s.pieces))
        w.Place(TrackWriter::Instance("templates/track/gate_" + p.kind + ".json",
                                      w.Name(std::string(kind.nameBase) + Capitalised(p.kind)),
                                      TrackWriter::Vec(p.x, 0, z),
                                      {{"Gate", {{"_increase", int(p.value)}}}}));
}

constexpr Rgba kSizeGate{77, 153, 242};
constexpr Rgba kStrengthGate{242, 89, 77};
constexpr Rgba kCutGate{89, 89, 97};

bool IsGate(const eng::Component& c) {
    return As<Gate>(c) != nullptr;
}

// The map's short form, "size +20" or "str -10". to_string writes the minus itself, so just the
// plus has to be added.
std::string GateText(const Gate& g) {
    return std::string(g._skill == GateSkills::Size ? "size " : "str ") +
           (g._increase > 0 ? "+" : "") + std::to_string(g._increase);
}

// A gate on the line it stands on: its value on it where the line's values
// have room side by side, else the line's values in the margin, left to right
// (written with the line's last gate).
void DrawGate(MapPainter& p, const eng::Component& c) {
    const auto& gate = static_cast<const Gate&>(c);
    MapCanvas& canvas = p.canvas();
    const float t = p.Text();
    const float lineZ = gate.transform().position().z;
    std::vector<const Gate*> line;
    // Gates built from one segment get the same z, so an exact comparison finds the whole line,
    // this gate among them if it is active.
    for (const Gate* g : eng::Engine::Get().FindAllActive<Gate>())
        if (g->transform().position().z == lineZ) line.push_back(g);
    // Every gate of the line sorts it again on its own turn. Keeping equal x in the order found
    // lets them agree on which gate is last.
    std::stable_sort(line.begin(), line.end(), [](const Gate* a, const Gate* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    std::string values;
    bool roomy = true;
    float lastRight = -1e9f;
    for (const Gate* g : line) {
        const eng::Bounds b = MapPainter::BoundsOf(g->gameObject());
        const float half = 0.5f * canvas.TextWidth(GateText(*g), t) + 0.25f * t;
        // Each label's left edge must clear the previous one's right edge by more than two pixels.
        // With half widths of 25, centres 60 pixels apart leave a gap of 10 and fit; 50 apart
        // leave none, and the whole line goes to the margin. The far negative start lets the first
        // gate pass.
        roomy = roomy && p.X(b.center.x) - half > lastRight + 2.0f;
        lastRight = p.X(b.center.x) + half;
        values += (values.empty() ? "" : " | ") + GateText(*g);
    }
    const eng::Bounds b = MapPainter::BoundsOf(gate.gameObject());
    // A gate that takes away is grey whatever its skill; the skill shows in the colour of the
    // others.
    const Rgba col = gate._increase < 0                ? kCutGate
                     : gate._skill == GateSkills::Size ? kSizeGate
                                                       : kStrengthGate;
    const float z = b.center.z, half = std::max(2.0f, p.S(0.4f));
    canvas.FillRect(p.X(b.min().x), p.Y(z) - half, p.X(b.max().x), p.Y(z) + half, col);
    // All gates of a line reach the same verdict, so either each writes its own label or the last
    // one writes the note for all. An empty line stays roomy, so back() is not called on it.
    if (roomy)
        canvas.Label(GateText(gate), p.X(b.center.x), p.Y(z) - t, t,
                     gate._increase < 0 ? Rgba{170, 30, 30} : Rgba{20, 110, 40}, kPlate);
    else if (line.back() == &gate)
        p.Note(values, MapPainter::kRoadHalf, lineZ, kInk);
}

// --- Obstacles, moving obstacles and traps ----------------------------------------------

void ParseObstacles(SourceReader& r, const Json&, const Json& v, SourceSegment& s) {
    ParseLanes(r, v, s);
}

// Both options may be left out. The swing is signed, so a block can move to either side of where
// it stands.
void ParseMoving(SourceReader& r, const Json& j, const Json& v, SourceSegment& s) {
    ParseLanes(r, v, s);
    r.Number(j, "swing", s.swing, -8.0, 8.0);
    r.Number(j, "time", s.time, 0.2, 10.0);
}

void ParseTrap(SourceReader& r, const Json& j, const Json& v, SourceSegment& s) {
    ParseLanes(r, v, s);
    // Zero is a delay of its own here, and BuildTrap writes it out.
    r.Number(j, "delay", s.delay, 0.0, 10.0);
}

void BuildObstacles(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double z) {
    for (const SourcePiece& p : TrackWriter::Sorted(s.pieces))
        w.Place(TrackWriter::Instance(std::string(kind.templatePath),
                                      w.Name(std::string(kind.nameBase)),
                                      TrackWriter::Vec(p.x, 0, z), {}));
}

void BuildMoving(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double z) {
    for (const SourcePiece& p : TrackWriter::Sorted(s.pieces)) {
        // Just the values given are overridden, and the template keeps its own for the rest. A
        // swing of 0 or a time of 0 counts as not given. Starting from an object rather than a
        // null value means a block without options still gets an empty set of overrides.
        Json movement = Json::object();
        if (s.swing != 0.0) movement["target"] = TrackWriter::Vec(s.swing, 0, 0);
        if (s.time > 0.0) movement["targetTime"] = TrackWriter::R(s.time);
        Json over = Json::object();
        if (!movement.empty()) over["ObstacleMovement"] = movement;
        w.Place(TrackWriter::Instance(std::string(kind.templatePath),
                                      w.Name(std::string(kind.nameBase)),
                                      TrackWriter::Vec(p.x, 0, z), over));
    }
}

void BuildTrap(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double z) {
    for (const SourcePiece& p : TrackWriter::Sorted(s.pieces)) {
        Json over = Json::object();
        // Unlike the moving block's time, 0 is written, so a source can ask for a trap that starts
        // at once; a negative value leaves the template's delay.
        if (s.delay >= 0.0) over["Traps"] = {{"startDelay", TrackWriter::R(s.delay)}};
        w.Place(TrackWriter::Instance(std::string(kind.templatePath),
                                      w.Name(std::string(kind.nameBase)),
                                      TrackWriter::Vec(p.x, 0, z), over));
    }
}

constexpr Rgba kObstacle{255, 199, 26};
constexpr Rgba kMoving{255, 133, 15};
constexpr Rgba kTrap{255, 179, 26};

// A spinning bar is a trap's; a swinging block has its movement; the rest stand still.
bool IsTrap(const eng::Component& c) {
    // The bar is the obstacle, while Traps is looked for up the hierarchy. This test comes first
    // in the sorting: IsMoving leaves out traps and IsObstacle leaves out both, so each Obstacle
    // falls to exactly one of the three rows and is not drawn twice.
    return As<Obstacle>(c) && c.gameObject().GetComponentInParent<Traps>() != nullptr;
}
bool IsMoving(const eng::Component& c) {
    return As<Obstacle>(c) && !IsTrap(c) &&
           c.gameObject().GetComponent<ObstacleMovement>() != nullptr;
}
bool IsObstacle(const eng::Component& c) {
    return As<Obstacle>(c) && !IsTrap(c) && !IsMoving(c);
}

void DrawObstacle(MapPainter& p, const eng::Component& c) {
    const eng::Bounds b = MapPainter::BoundsOf(c.gameObject());
    // To scale, but never thinner than a few pixels: a block must read as one.
    const float halfZ = std::max(b.extents.z, 3.0f / p.Scale());
    // At 6 pixels a metre the floor is 3 / 6 = 0.5 m, so a block 0.6 m deep is drawn 1 m deep, six
    // pixels, around the same centre.
    p.Hazard(b.min().x, b.center.z - halfZ, b.max().x, b.center.z + halfZ, kObstacle);
}

void DrawMoving(MapPainter& p, const eng::Component& c) {
    MapCanvas& canvas = p.canvas();
    const eng::GameObject& go = c.gameObject();
    // Used without a null check below: IsMoving has made sure that the movement sits on this very
    // object.
    const auto* m = go.GetComponent<ObstacleMovement>();
    const eng::Bounds b = MapPainter::BoundsOf(go);
    // Its idle swing: from where it starts to its far end.
    const float x0 = m->startPosition.x + (b.center.x - go.transform().position().x);
    // target is an offset from the start, not a place on the road. A block starting at x -2 with a
    // target of 4 swings to 2. The start is taken from the movement and not from the current
    // position, so the drawn path doesn't depend on when the map is made.
    const float x1 = x0 + m->target.x;
    const float y = p.Y(b.center.z);
    // The band covers what the block's body sweeps, not just its centre: between -2 and 2 with a
    // half width of 1 it runs from -3 to 3.
    canvas.FillRect(p.X(std::min(x0, x1) - b.extents.x), p.Y(b.max().z),
                    p.X(std::max(x0, x1) + b.extents.x), p.Y(b.min().z),
                    Rgba{kHazardInk.r, kHazardInk.g, kHazardInk.b, 40});
    canvas.Line(p.X(x0), y, p.X(x1), y, 1.5f, kHazardInk);
    for (float x : {x0, x1}) {
        const float dir = x == x0 ? 1.0f : -1.0f;
        canvas.Line(p.X(x), y, p.X(x) + dir * 4, y - 3, 1.5f, kHazardInk);
        canvas.Line(p.X(x), y, p.X(x) + dir * 4, y + 3, 1.5f, kHazardInk);
    }
    const float halfZ = std::max(b.extents.z, 3.0f / p.Scale());
    // The block itself is drawn where it is now, which may be partway along its path.
    p.Hazard(b.min().x, b.center.z - halfZ, b.max().x, b.center.z + halfZ, kMoving);
}

void DrawTrap(MapPainter& p, const eng::Component& c) {
    MapCanvas& canvas = p.canvas();
    const eng::GameObject& go = c.gameObject();
    // Not null for a component that IsTrap accepts. The post is where the Traps object stands; c
    // is the bar.
    const Traps* trap = go.GetComponentInParent<Traps>();
    const eng::Bounds b = MapPainter::BoundsOf(go);
    // A spinning bar: it sweeps the circle its ends draw round the post.
    const glm::vec3 centre = trap->transform().position();
    // The farther of two opposite corners of the bar's bounds, measured from the post. A bar
    // reaching 2 m to each side and 0.3 m in depth gives about 2.02 m.
    const float reach = std::max(std::hypot(b.max().x - centre.x, b.max().z - centre.z),
                                 std::hypot(b.min().x - centre.x, b.min().z - centre.z));
    canvas.FillCircle(p.X(centre.x), p.Y(centre.z), p.S(reach),
                      Rgba{kHazardInk.r, kHazardInk.g, kHazardInk.b, 50});
    canvas.StrokeCircle(p.X(centre.x), p.Y(centre.z), p.S(reach), 1.5f, kHazardInk);
    p.Hazard(b.min().x, b.min().z, b.max().x, b.max().z, kTrap);
}

// --- Buckets -----------------------------------------------------------------------

void ParseBucket(SourceReader& r, const Json& j, const Json& v, SourceSegment& s) {
    ParseLanes(r, v, s);
    // BuildBucket takes the first piece without looking, so an empty list has to be refused here
    // as well as a second lane.
    if (s.pieces.size() != 1) r.Fail("one bucket per segment");
    // Set before the option is read, so a bucket without "fill" starts at 0.6. BuildBucket writes
    // the value in either case, and the template's own is not used.
    s.fill = 0.6;
    r.Number(j, "fill", s.fill, 0.0, 1.0);
    // Remembered for ParseWall, which measures the distance from the last bucket to the wall.
    r.road().lastBucket = r.road().z;
}

void BuildBucket(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double z) {
    const SourcePiece& p = s.pieces.front();
    w.Place(TrackWriter::Instance(std::string(kind.templatePath),
                                  w.Name(std::string(kind.nameBase)), TrackWriter::Vec(p.x, 1.2, z),
                                  {{"Bucket", {{"_fillRate", TrackWriter::R(s.fill)}}}}));
}

constexpr Rgba kBucket{51, 115, 217};

bool IsBucket(const eng::Component& c) {
    return As<Bucket>(c) != nullptr;
}

void DrawBucket(MapPainter& p, const eng::Component& c) {
    const auto& bucket = static_cast<const Bucket&>(c);
    const glm::vec3 at = bucket.transform().position();
    // To scale, but at least four pixels in radius so that it can be found on a small map. The
    // outline repeats the same radius.
    p.canvas().FillCircle(p.X(at.x), p.Y(at.z), std::max(4.0f, p.S(1.6f)), kBucket);
    p.canvas().StrokeCircle(p.X(at.x), p.Y(at.z), std::max(4.0f, p.S(1.6f)), 1.0f, kInk);
    // The level its liquid starts at (1 is a full bucket).
    p.Note("bucket " + Format("%.2g", bucket._fillRate), at.x + 1.7f, at.z, kBucket);
}

// --- Money pickups and the run-out ------------------------------------------------------

void ParseMoney(SourceReader& r, const Json& j, const Json& v, SourceSegment& s) {
    if (!v.is_object() || v.empty())
        r.Fail("\"money\" maps lanes to values: {\"left\": 10}");
    else
        for (const auto& [lane, value] : v.items()) {
            SourcePiece p;
            if (!MoneyValue(value)) {
                FailMoneyValue(r, value);
                continue;
            }
            p.value = value.get<double>();
            if (r.LaneKey(lane, p.x)) s.pieces.push_back(p);
        }
    // Read as a double so that a fraction can be noticed: 2.5 is reported instead of quietly
    // becoming 2. Left out, it means a single row.
    double count = 1.0;
    r.Number(j, "count", count, 1.0, 50.0);
    if (count != std::floor(count)) r.Fail("\"count\" is a whole number");
    s.count = int(count);
    r.Number(j, "every", s.every, 1.0, 50.0);
}

double MoneyAdvance(const SourceSegment& s) {
    // Rows have one gap fewer than their count: 4 rows every 3 m take 9 m, and one row takes none.
    // The next segment therefore starts level with the last row.
    return double(s.count - 1) * s.every;
}

void BuildMoney(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double z) {
    double at = z;
    for (int i = 0; i < s.count; ++i) {
        // The first row stands at z itself, and the last ends up where MoneyAdvance says. Each row
        // repeats all the lanes with the same values.
        if (i > 0) at += s.every;
        for (const SourcePiece& p : TrackWriter::Sorted(s.pieces))
            w.Place(TrackWriter::Instance(
                std::string(kind.templatePath), w.Name(std::string(kind.nameBase)),
                TrackWriter::Vec(p.x, 0, at), {{"Money", {{"_value", TrackWriter::R(p.value)}}}}));
    }
}

void ParseRunOut(SourceReader& r, const Json&, const Json& v, SourceSegment& s) {
    // ParseFinish sets this flag, so the finish has to come earlier in the source.
    if (!r.road().finished) r.Fail("the run-out follows the finish");
    if (!v.is_array() || v.empty())
        r.Fail("\"runout\" lists the pickups' values");
    else
        for (const Json& value : v) {
            if (!MoneyValue(value)) {
                FailMoneyValue(r, value);
                continue;
            }
            s.runout.push_back(value.get<double>());
        }
    // Set even when values were refused: the segment has been seen.
    r.road().ranOut = true;
}

// The pickups past the finish, left and right by turns, the final one in the
// middle and last of its group.
void BuildRunOut(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double) {
    using namespace RunOutLayout;
    Json group;
    group["name"] = std::string(kind.nameBase);
    Json kids = Json::array();
    // There must be at least one value. With none, n - 1 at the end would wrap round, as the type
    // is unsigned.
    const size_t n = s.runout.size();
    for (size_t i = 0; i < n; ++i) {
        const bool final = i + 1 == n;
        // Three values give Money1 on the left, Money2 on the right and FinalMoney in the middle;
        // a single value is just FinalMoney.
        const double x = final ? 0.0 : (i % 2 == 0 ? -kX : kX);
        // Measured from the finish the writer was told of, not from the segment's own z, so
        // BuildFinish must have run.
        const double z = w.FinishZ() + kFirst + kEvery * double(i);
        kids.push_back(TrackWriter::Instance(
            std::string(kind.templatePath), final ? "FinalMoney" : "Money" + std::to_string(i + 1),
            TrackWriter::Vec(x, 0, z), {{"Money", {{"_value", TrackWriter::R(s.runout[i])}}}}));
    }
    // The order of the children counts: DrawCoin takes the last child of a group for the final
    // pickup.
    group["children"] = std::move(kids);
    // The second value is the z of the final pickup, worked out as in the loop.
    w.SetRunOut(std::move(group), w.FinishZ() + kFirst + kEvery * double(n - 1));
}

// A pickup belongs to the run-out when its group is the run-out's.
bool InRunOut(const eng::Component& c) {
    const eng::Transform* parent = c.transform().parent();
    // BuildRunOut names its group from the same table row, so the two stay in step if the name is
    // changed there. A pickup without a parent isn't part of a run-out.
    return parent && parent->gameObject().name == FindSegmentKind("runout")->nameBase;
}
bool IsMoney(const eng::Component& c) {
    // IsMoney and IsRunOut divide the pickups between two rows that share DrawCoin, so no coin is
    // drawn for both.
    return As<Money>(c) && !InRunOut(c);
}
bool IsRunOut(const eng::Component& c) {
    return As<Money>(c) && InRunOut(c);
}

// A coin; the last of its group (the run-out's final pickup) larger, with its value
// in the margin.
void DrawCoin(MapPainter& p, const eng::Component& c) {
    const auto& m = static_cast<const Money&>(c);
    MapCanvas& canvas = p.canvas();
    const float t = p.Text();
    const glm::vec3 at = m.transform().position();
    const eng::Transform* parent = m.transform().parent();
    const bool final = parent && m.transform().GetSiblingIndex() == parent->childCount() - 1;
    // At 10 pixels a metre the final coin has a radius of 10 and the others 6; on small maps they
    // stop shrinking at 5 and 3.
    const float r = std::max(final ? 5.0f : 3.0f, p.S(final ? 1.0f : 0.6f));
    canvas.FillCircle(p.X(at.x), p.Y(at.z), r, Rgba{255, 199, 46});
    canvas.StrokeCircle(p.X(at.x), p.Y(at.z), r, 1.0f, Rgba{150, 110, 10});
    const std::string value = Format("%.0f", m._value);
    // r is in pixels while the note's x is in metres, hence the division.
    if (final)
        p.Note("final " + value, at.x + r / p.Scale(), at.z, Rgba{150, 110, 10});
    else if (p.Scale() >= 4.0f)  // each coin's value where there is room for it
        canvas.Text(value, p.X(at.x) + r + 1.0f, p.Y(at.z) + 0.35f * t, t, kInk);
}

// --- Walls -------------------------------------------------------------------------

void ParseWall(SourceReader& r, const Json&, const Json& v, SourceSegment& s) {
    // The integer test comes first: get<int> would turn 2.5 into 2 and throw on a string.
    if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 3)
        r.Fail("\"wall\" is the squeegee tier it starts at: 1, 2 or 3");
    else
        s.tier = v.get<int>();
    // A bucket feeds the walls a second after the pour: a wall closer than
    // that would be taken before its tier rises.
    const double fromBucket = r.road().z - r.road().lastBucket;
    // A wall exactly at the distance passes. The check needs the segments parsed in road order,
    // with the road's z already at this wall.
    if (fromBucket < WallLayout::kAfterBucket)
        r.Fail("stands " + SourceReader::Text(fromBucket) + " m after a bucket; keep " +
               SourceReader::Text(WallLayout::kAfterBucket) +
               " m so that the bucket's soap reaches it first");
}

// The wall takes up the road as far as the point where the player comes back, so what follows is
// placed from there on.
double WallAdvance(const SourceSegment&) {
    return WallLayout::kReturn;
}

void BuildWall(TrackWriter& w, const SegmentKind& kind, const SourceSegment& s, double z) {
    Json over = Json::object();
    // Tier 1 is left to the template and written nowhere; other tiers override it.
    if (s.tier != 1) over["SecondPhaseController"] = {{"_squeegeeLevel", s.tier}};
    w.Place(TrackWriter::Instance(std::string(kind.templatePath),
                                  w.Name(std::string(kind.nameBase)), TrackWriter::Vec(0, 0, z),
                                  over));
    // The writer is told of the wall separately, besides the piece placed above.
    w.AddWall(z);
}

constexpr Rgba kWall{115, 92, 66};

bool IsWall(const eng::Component& c) {
    return As<SecondPhaseController>(c) != nullptr;
}

// The wall's face, then an arrow down to where the player comes back.
void DrawWall(MapPainter& p, const eng::Component& c) {
    using namespace WallLayout;
    constexpr float kRoadHalf = MapPainter::kRoadHalf;
    MapCanvas& canvas = p.canvas();
    const auto& wall = static_cast<const SecondPhaseController&>(c);
    const float z = wall.transform().position().z;
    // Turns distances from the wall's own position into places on the road, so the layout's
    // numbers can be used directly below.
    const auto at = [z](double metres) { return z + float(metres); };
    p.Box(-kRoadHalf, at(kGapFrom), kRoadHalf, at(kFaceTo), kWall);
    canvas.StrokeRect(p.X(-kRoadHalf), p.Y(at(kFaceTo)), p.X(kRoadHalf), p.Y(at(kGapFrom)), 1.0f,
                      kInk);
    canvas.Line(p.X(-kRoadHalf), p.Y(z), p.X(kRoadHalf), p.Y(z), 2.0f, kWall);
    canvas.Label("wall", p.X(0), p.Y(at(0.5 * (kGapFrom + kFaceTo))), p.Text(), kInk, kPlate);
    // The shaft leaves a metre free at both ends. The head starts from the point of return itself
    // and opens 1.5 m back, four pixels to each side.
    canvas.Line(p.X(0), p.Y(at(kFaceTo + 1.0)), p.X(0), p.Y(at(kReturn - 1.0)), 1.5f, kInk);
    canvas.Line(p.X(0), p.Y(at(kReturn)), p.X(0) - 4, p.Y(at(kReturn - 1.5)), 1.5f, kInk);
    canvas.Line(p.X(0), p.Y(at(kReturn)), p.X(0) + 4, p.Y(at(kReturn - 1.5)), 1.5f, kInk);
    p.Note("wall, tier " + std::to_string(wall._squeegeeLevel), kRoadHalf, z, kInk);
}

// --- The finish ----------------------------------------------------------------------

void ParseFinish(SourceReader& r, const Json&, const Json& v, SourceSegment&) {
    // Nothing but the JSON value true will do; 1 and "true" have other types and don't equal it.
    if (v != Json(true)) r.Fail("\"finish\" is true");
    r.road().finished = true;
}

void BuildFinish(TrackWriter& w, const SegmentKind& kind, const SourceSegment&, double z) {
    // BuildRunOut reads this back as FinishZ, so it has to be set before the run-out is built.
    w.SetFinish(z);
    Json finish;
    finish["template"] = std::string(kind.templatePath);
    finish["name"] = std::string(kind.nameBase);
    finish["position"] = TrackWriter::Vec(0, 0, z);
    w.Place(std::move(finish));
}

constexpr Rgba kFinish{242, 204, 51};

bool IsFinish(const eng::Component& c) {
    return As<Finish>(c) != nullptr;
}

// A chequered line across the road, the finish bucket beside it and the debris
// the run-out starts from.
void DrawFinish(MapPainter& p, const eng::Component& c) {
    constexpr float kRoadHalf = MapPainter::kRoadHalf;
    MapCanvas& canvas = p.canvas();
    const auto& f = static_cast<const Finish&>(c);
    const float z = f.transform().position().z;
    // Half a metre a square, but no less than two pixels, so the chequers still show on a small
    // map.
    const float sq = std::max(2.0f, p.S(0.5f));
    int k = 0;
    for (float x = p.X(-kRoadHalf); x < p.X(kRoadHalf); x += sq, ++k) {
        // The two rows start with opposite colours and swap at each step, which makes the pattern.
        // The last square is cut off at the road's edge when the width isn't a whole number of
        // squares.
        canvas.FillRect(x, p.Y(z) - sq, std::min(x + sq, p.X(kRoadHalf)), p.Y(z),
                        k % 2 ? kInk : kWhite);
        canvas.FillRect(x, p.Y(z), std::min(x + sq, p.X(kRoadHalf)), p.Y(z) + sq,
                        k % 2 ? kWhite : kInk);
    }
    p.Note("finish", kRoadHalf, z, kInk);
    // The bucket and the debris are references held by the finish, and either may be empty; it is
    // then left off the map.
    if (const eng::GameObject* fb = f._finishBucket.Get()) {
        const glm::vec3 at = fb->transform().position();
        canvas.FillCircle(p.X(at.x), p.Y(at.z), p.S(2.0f), kFinish);
        canvas.StrokeCircle(p.X(at.x), p.Y(at.z), p.S(2.0f), 1.0f, kInk);
    }
    if (const eng::GameObject* d = f._soapDebris.Get()) {
        const glm::vec3 at = d->transform().position();
        p.Box(-1.5f, at.z - 0.5f, 1.5f, at.z + 0.5f, kWhite);
        p.Note("debris: run-out", kRoadHalf, at.z, kInk);
    }
}

// The map's layers: patches under everything, then walls, hazards, gates,
// buckets, the finish and the coins on top.
namespace Layer {
// The values are the drawing order, lowest first, so a new layer has to be put in at its place and
// not simply at the end.
enum { Patches, Walls, Hazards, Gates, Buckets, Finish, Coins };
}

}  // namespace

const std::vector<SegmentKind>& SegmentKinds() {
    // Built on the first call and kept for the whole run, so pointers into it stay good. The
    // fields of a row must follow the order of their declaration in SegmentKind, and those left
    // out keep their defaults. A new kind needs a row here and its five functions; its owns test
    // must not accept components that another row already claims, or they could be drawn twice.
    static const std::vector<SegmentKind> kinds = {
        {.name = "soap",
         .options = {"length", "width"},
         .lane = 2.5,
         .mapLayer = Layer::Patches,
         .parse = ParseSoap,
         .advance = PatchAdvance,
         .build = BuildSoap,
         .owns = IsSoap,
         .draw = DrawSoap},
        {.name = "dirt",
         .options = {"length", "width"},
         .lane = 2.5,
         .templatePath = "templates/track/dirt_ground.json",
         .nameBase = "Dirt",
         .mapLayer = Layer::Patches,
         .parse = ParseDirt,
         .advance = PatchAdvance,
         .build = BuildDirt,
         .owns = IsDirt,
         .draw = DrawDirt},
        {.name = "gates",
         .lane = 3.2,
         .nameBase = "Gate",
         .mapLayer = Layer::Gates,
         .parse = ParseGates,
         .advance = Stands,
         .build = BuildGates,
         .owns = IsGate,
         .draw = DrawGate},
        {.name = "obstacles",
         .lane = 3.0,
         .templatePath = "templates/track/obstacle.json",
         .nameBase = "Obstacle",
         .mapLayer = Layer::Hazards,
         .parse = ParseObstacles,
         .advance = Stands,
         .build = BuildObstacles,
         .owns = IsObstacle,
         .draw = DrawObstacle},
        {.name = "moving",
         .options = {"swing", "time"},
         .lane = 2.0,
         .templatePath = "templates/track/obstacle_moving.json",
         .nameBase = "MovingObstacle",
         .mapLayer = Layer::Hazards,
         .parse = ParseMoving,
         .advance = Stands,
         .build = BuildMoving,
         .owns = IsMoving,
         .draw = DrawMoving},
        {.name = "trap",
         .options = {"delay"},
         .lane = 2.5,
         .templatePath = "templates/track/trap.json",
         .nameBase = "Trap",
         .mapLayer = Layer::Hazards,
         .parse = ParseTrap,
         .advance = Stands,
         .build = BuildTrap,
         .owns = IsTrap,
         .draw = DrawTrap},
        {.name = "bucket",
         .options = {"fill"},
         .lane = 2.5,
         .templatePath = "templates/track/bucket.json",
         .nameBase = "Bucket",
         .mapLayer = Layer::Buckets,
         .parse = ParseBucket,
         .advance = Stands,
         .build = BuildBucket,
         .owns = IsBucket,
         .draw = DrawBucket},
        {.name = "money",
         .options = {"count", "every"},
         .lane = 2.2,
         .templatePath = "templates/money.json",
         .nameBase = "Pickup",
         .mapLayer = Layer::Coins,
         .parse = ParseMoney,
         .advance = MoneyAdvance,
         .build = BuildMoney,
         .owns = IsMoney,
         .draw = DrawCoin},
        {.name = "wall",
         .templatePath = "templates/phases/second_phase_wall.json",
         .nameBase = "Wall",
         .mapLayer = Layer::Walls,
         .parse = ParseWall,
         .advance = WallAdvance,
         .build = BuildWall,
         .owns = IsWall,
         .draw = DrawWall},
        {.name = "finish",
         .templatePath = "templates/phases/finish.json",
         .nameBase = "Finish",
         .mapLayer = Layer::Finish,
         .parse = ParseFinish,
         .advance = Stands,
         .build = BuildFinish,
         .owns = IsFinish,
         .draw = DrawFinish},
        {.name = "runout",
         .templatePath = "templates/money.json",
         .nameBase = "RunOut",
         .afterFinish = true,
         .mapLayer = Layer::Coins,
         .parse = ParseRunOut,
         .advance = Stands,
         .build = BuildRunOut,
         .owns = IsRunOut,
         .draw = DrawCoin},
    };
    return kinds;
}

// The name must match exactly, capitals included. Unknown names give null, which callers have to
// check unless they ask for a name known to be in the table, as InRunOut does.
const SegmentKind* FindSegmentKind(std::string_view name) {
    for (const SegmentKind& k : SegmentKinds())
        if (k.name == name) return &k;
    return nullptr;
}

// In table order, starting "soap, dirt, gates", with no comma at the end.
std::string SegmentKindNames() {
    std::string names;
    for (const SegmentKind& k : SegmentKinds()) {
        if (!names.empty()) names += ", ";
        names += k.name;
    }
    return names;
}

double SegmentAdvance(const SourceSegment& s) {
    const SegmentKind* kind = FindSegmentKind(s.what);
    // An unknown kind takes up no road instead of failing.
    return kind ? kind->advance(s) : 0.0;
}

}  // namespace sudsrun
