#include "tools/LevelSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tools/SegmentKinds.h"

namespace sudsrun {

namespace {

using Json = nlohmann::ordered_json;

// Half the road's width: nothing may reach past it.
constexpr double kRoadHalfWidth = 5.0;
// Road between a bucket and the next wall: over a second's run.
constexpr double kBucketToWall = 14.0;

class Reader {
  public:
    Reader(const std::string& path, std::vector<std::string>& errors)
        : path_(path), errors_(errors) {}

    void Fail(const std::string& what) {
        std::string where = path_ + ": ";
        if (segment_ > 0) where += "segment " + std::to_string(segment_) + " (" + what_ + "): ";
        errors_.push_back(where + what);
    }
    void At(int segment, const std::string& what) {
        segment_ = segment;
        what_ = what;
    }

    bool Number(const Json& j, const char* key, double& out, double lo, double hi) {
        if (!j.contains(key)) return true;
        const Json& v = j[key];
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            Fail(std::string("\"") + key + "\" must be a number");
            return false;
        }
        const double d = v.get<double>();
        if (d < lo || d > hi) {
            Fail(std::string("\"") + key + "\" must lie between " + Text(lo) + " and " + Text(hi));
            return false;
        }
        out = d;
        return true;
    }

    // A lane: a name known for this kind of thing, or an x in metres.
    bool Lane(const Json& v, double& x) {
        if (v.is_number()) {
            x = v.get<double>();
        } else if (!v.is_string() || !LaneX(what_, v.get<std::string>(), x)) {
            Fail("unknown lane " + v.dump() + " (left, centre, right or an x in metres)");
            return false;
        }
        if (std::fabs(x) > kRoadHalfWidth) {
            Fail("lane x " + Text(x) + " is off the road (at most 5 either side)");
            return false;
        }
        return true;
    }
    // A lane given as a map key: a name or an x written as text.
    bool LaneKey(const std::string& key, double& x) {
        char* end = nullptr;
        const double d = std::strtod(key.c_str(), &end);
        if (!key.empty() && end == key.c_str() + key.size()) return Lane(Json(d), x);
        return Lane(Json(key), x);
    }

    static std::string Text(double d) {
        if (d == std::floor(d) && std::fabs(d) < 1e9)
            return std::to_string(static_cast<long long>(d));
        return Json(d).dump();
    }

  private:
    std::string path_;
    std::vector<std::string>& errors_;
    int segment_ = 0;
    std::string what_;
};

bool SoapKind(const std::string& what, const std::string& kind) {
    if (what == "soap") return kind == "size" || kind == "strength";
    return false;
}

// "size +20", "strength -10": a gate's kind and signed value.
bool GateText(const std::string& text, std::string& kind, double& value) {
    const size_t space = text.find(' ');
    if (space == std::string::npos) return false;
    kind = text.substr(0, space);
    if (kind != "size" && kind != "strength") return false;
    const std::string number = text.substr(space + 1);
    if (number.size() < 2 || (number[0] != '+' && number[0] != '-')) return false;
    char* end = nullptr;
    const long v = std::strtol(number.c_str(), &end, 10);
    if (end != number.c_str() + number.size() || v == 0 || std::labs(v) > 1000) return false;
    value = double(v);
    return true;
}

}  // namespace

bool LaneX(const std::string& what, const std::string& lane, double& x) {
    // Where each kind of thing usually stands on the road's three lanes.
    const SegmentKind* kind = FindSegmentKind(what);
    if (!kind || kind->lane == 0.0) return false;
    if (lane == "left")
        x = -kind->lane;
    else if (lane == "right")
        x = kind->lane;
    else if (lane == "centre")
        x = 0.0;
    else
        return false;
    return true;
}

bool ParseLevelSource(const std::string& path, const std::string& text, LevelSource& out,
                      std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    Reader r(path, errors);
    out = LevelSource{};
    out.path = path;
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        r.Fail("not a JSON object");
        return false;
    }
    for (const auto& [key, value] : root.items())
        if (key != "name" && key != "purpose" && key != "theme" && key != "behind" &&
            key != "track")
            r.Fail("unknown key \"" + key + "\" (name, purpose, theme, behind, track)");
    auto text_ = [&](const char* key, std::string& to) {
        if (!root.contains(key) || !root[key].is_string() || root[key].get<std::string>().empty()) {
            r.Fail(std::string("needs \"") + key + "\", a text");
            return;
        }
        to = root[key].get<std::string>();
    };
    text_("name", out.name);
    text_("purpose", out.purpose);
    text_("theme", out.theme);
    if (out.purpose.find('\n') != std::string::npos) r.Fail("\"purpose\" is one line");
    // A theme is a file name under themes/: letters, digits, '_' and '-' only.
    if (!out.theme.empty() && !std::all_of(out.theme.begin(), out.theme.end(), [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
        }))
        r.Fail("\"theme\" names a file of themes/, such as \"meadow\"");
    r.Number(root, "behind", out.behind, 0.0, 50.0);
    if (!root.contains("track") || !root["track"].is_array() || root["track"].empty()) {
        r.Fail("needs \"track\", a list of segments");
        return false;
    }

    bool finished = false, ranOut = false;
    int number = 0;
    // Where along the road the segment stands, and the last bucket before it.
    double z = 0.0, lastBucket = -1e9;
    for (const Json& j : root["track"]) {
        ++number;
        SourceSegment s;
        s.number = number;
        r.At(number, "?");
        if (!j.is_object()) {
            r.Fail("a segment is an object");
            continue;
        }
        for (const auto& [key, value] : j.items())
            if (FindSegmentKind(key)) {
                if (!s.what.empty()) {
                    r.At(number, s.what);
                    r.Fail("one kind of thing per segment, not also \"" + key + "\"");
                }
                s.what = key;
            }
        if (s.what.empty()) {
            r.Fail("names no thing (" + SegmentKindNames() + ")");
            continue;
        }
        r.At(number, s.what);
        const std::vector<std::string_view>& options = FindSegmentKind(s.what)->options;
        for (const auto& [key, value] : j.items())
            if (key != s.what && key != "ground" &&
                std::find(options.begin(), options.end(), key) == options.end())
                r.Fail("unknown key \"" + key + "\"");
        r.Number(j, "ground", s.ground, 0.0, 200.0);
        if (ranOut) r.Fail("nothing comes after the run-out");
        if (finished && s.what != "runout") r.Fail("only the run-out comes after the finish");
        const Json& v = j[s.what];

        if (s.what == "soap" || s.what == "dirt") {
            if (!j.contains("length")) r.Fail("needs \"length\" in metres");
            r.Number(j, "length", s.length, 1.0, 100.0);
            r.Number(j, "width", s.width, 1.0, 10.0);
            if (s.what == "dirt") {
                for (const Json& lane : v.is_array() ? v : Json::array({v})) {
                    SourcePiece p;
                    p.kind = "dirt";
                    if (r.Lane(lane, p.x)) s.pieces.push_back(p);
                }
            } else if (!v.is_object() || v.empty()) {
                r.Fail("\"soap\" maps lanes to kinds: {\"left\": \"size\"}");
            } else {
                for (const auto& [lane, kind] : v.items()) {
                    SourcePiece p;
                    if (!kind.is_string() || !SoapKind("soap", kind.get<std::string>())) {
                        r.Fail("soap kind " + kind.dump() +
                               " is neither \"size\" nor \"strength\"");
                        continue;
                    }
                    p.kind = kind.get<std::string>();
                    if (r.LaneKey(lane, p.x)) s.pieces.push_back(p);
                }
            }
        } else if (s.what == "gates") {
            if (!v.is_object() || v.empty())
                r.Fail("\"gates\" maps lanes to \"size +20\" and the like");
            else
                for (const auto& [lane, gate] : v.items()) {
                    SourcePiece p;
                    if (!gate.is_string() || !GateText(gate.get<std::string>(), p.kind, p.value)) {
                        r.Fail("gate " + gate.dump() + " is not \"size +N\" or \"strength -N\"");
                        continue;
                    }
                    if (r.LaneKey(lane, p.x)) s.pieces.push_back(p);
                }
        } else if (s.what == "obstacles" || s.what == "moving" || s.what == "trap" ||
                   s.what == "bucket") {
            for (const Json& lane : v.is_array() ? v : Json::array({v})) {
                SourcePiece p;
                if (r.Lane(lane, p.x)) s.pieces.push_back(p);
            }
            if (s.what == "bucket") {
                if (s.pieces.size() != 1) r.Fail("one bucket per segment");
                s.fill = 0.6;
                r.Number(j, "fill", s.fill, 0.0, 1.0);
            }
            if (s.what == "trap") r.Number(j, "delay", s.delay, 0.0, 10.0);
            if (s.what == "moving") {
                r.Number(j, "swing", s.swing, -8.0, 8.0);
                r.Number(j, "time", s.time, 0.2, 10.0);
            }
        } else if (s.what == "money") {
            if (!v.is_object() || v.empty())
                r.Fail("\"money\" maps lanes to values: {\"left\": 10}");
            else
                for (const auto& [lane, value] : v.items()) {
                    SourcePiece p;
                    if (!value.is_number() || value.get<double>() <= 0.0) {
                        r.Fail("a money value is a positive number, not " + value.dump());
                        continue;
                    }
                    p.value = value.get<double>();
                    if (r.LaneKey(lane, p.x)) s.pieces.push_back(p);
                }
            double count = 1.0;
            r.Number(j, "count", count, 1.0, 50.0);
            if (count != std::floor(count)) r.Fail("\"count\" is a whole number");
            s.count = int(count);
            r.Number(j, "every", s.every, 1.0, 50.0);
        } else if (s.what == "wall") {
            if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 3)
                r.Fail("\"wall\" is the squeegee tier it starts at: 1, 2 or 3");
            else
                s.tier = v.get<int>();
        } else if (s.what == "finish") {
            if (v != Json(true)) r.Fail("\"finish\" is true");
            finished = true;
        } else if (s.what == "runout") {
            if (!finished) r.Fail("the run-out follows the finish");
            if (!v.is_array() || v.empty())
                r.Fail("\"runout\" lists the pickups' values");
            else
                for (const Json& value : v) {
                    if (!value.is_number() || value.get<double>() <= 0.0) {
                        r.Fail("a money value is a positive number, not " + value.dump());
                        continue;
                    }
                    s.runout.push_back(value.get<double>());
                }
            ranOut = true;
        }
        z += s.ground;
        if (s.what == "bucket") lastBucket = z;
        // A bucket feeds the walls a second after the pour: a wall closer than
        // that would be taken before its tier rises.
        if (s.what == "wall" && z - lastBucket < kBucketToWall)
            r.Fail("stands " + Reader::Text(z - lastBucket) + " m after a bucket; keep " +
                   Reader::Text(kBucketToWall) + " m so that the bucket's soap reaches it first");
        z += SegmentAdvance(s);
        // A patch must stay on the road, whatever its lane.
        if (s.what == "soap" || s.what == "dirt")
            for (const SourcePiece& p : s.pieces) {
                const double half = 0.5 * (s.width > 0.0 ? s.width : (p.x == 0.0 ? 5.0 : 4.5));
                if (std::fabs(p.x) + half > kRoadHalfWidth + 1e-9)
                    r.Fail("the patch at x " + Reader::Text(p.x) + " reaches off the road");
            }
        out.segments.push_back(std::move(s));
    }
    r.At(0, "");
    if (!finished) r.Fail("the track needs a finish");
    if (!ranOut) r.Fail("the finish needs a run-out");
    return errors.size() == errorsBefore;
}

}  // namespace sudsrun
