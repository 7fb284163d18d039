/*
 * Turns the text of a level source into a LevelSource, gathering errors and reading on where it
 * can instead of stopping at the first. Size and nesting are checked on the raw text before it is
 * parsed, then the top-level keys, then the counts in the tree, and last the segments in order.
 * Each segment's kind is looked up in the segment table, whose parse and advance steps do the work
 * particular to that kind. The reader's road state carries the position and the finish and run-out
 * flags from one segment to the next.
 */
#include "tools/LevelSource.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "tools/LevelSourceLimits.h"
#include "tools/SegmentKinds.h"
#include "tools/SourceReader.h"

namespace sudsrun {

using Json = nlohmann::ordered_json;

bool LaneX(const std::string& what, const std::string& lane, double& x) {
    // Where each kind of thing usually stands on the road's three lanes.
    const SegmentKind* kind = FindSegmentKind(what);
    // The named side lanes mirror each other about the road's middle, at the kind's own offset. An
    // unknown kind, or one whose offset is 0, has no named lanes; then, as for an unknown lane
    // name, x is left untouched.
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
    // The caller's list may already hold errors, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t errorsBefore = errors.size();
    SourceReader r(path, errors);
    out = LevelSource{};
    out.path = path;
    if (std::string beyond = SourceTextBeyondLimits(text); !beyond.empty()) {
        r.Fail(beyond);
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value instead of being
    // thrown.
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
    if (std::string beyond = SourceTreeBeyondLimits(root); !beyond.empty()) {
        r.Fail(beyond);
        return false;
    }

    int number = 0;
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
                // If soap is followed by dirt, the error is placed at soap, and dirt then becomes
                // the kind that is read.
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
        const SegmentKind& kind = *FindSegmentKind(s.what);
        for (const auto& [key, value] : j.items())
            if (key != s.what && key != "ground" &&
                std::find(kind.options.begin(), kind.options.end(), key) == kind.options.end())
                r.Fail("unknown key \"" + key + "\"");
        r.Number(j, "ground", s.ground, 0.0, 200.0);
        SourceReader::Road& road = r.road();
        if (road.ranOut) r.Fail("nothing comes after the run-out");
        if (road.finished && !kind.afterFinish) r.Fail("only the run-out comes after the finish");
        // The order matters: the bare ground is added first so that parse sees where the thing
        // stands, and advance needs the fields that parse has filled. Ground 9.8 and a soap patch
        // 18.2 long move z on by 28.0 in all.
        road.z += s.ground;
        kind.parse(r, j, j[s.what], s);
        road.z += kind.advance(s);
        out.segments.push_back(std::move(s));
    }
    r.At(0, "");
    if (!r.road().finished) r.Fail("the track needs a finish");
    if (!r.road().ranOut) r.Fail("the finish needs a run-out");
    return errors.size() == errorsBefore;
}

}  // namespace sudsrun
