/*
 * Turns a parsed level source into JSON text for the track template and the level asset. Build
 * walks the segments along z, letting each kind add its objects to a TrackWriter, then lays ground
 * strips around the walls and finish the writer reports. BuildLevelFile puts reading and parsing
 * in front of that, and RunBuildLevel adds the choice of targets and the writing. Key and child
 * order follow the order of insertion, so moving an assignment changes the text.
 */
#include "tools/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/core/WholeFile.h"
#include "tools/LevelSourceLimits.h"
#include "tools/SegmentKinds.h"
#include "tools/TrackWriter.h"

namespace sudsrun {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// At least this much road past the finish, and past the run-out's last pickup.
constexpr double kRoadAfterFinish = 94.0;
// Measured from the run-out's end; whichever of the two limits reaches further ends the road.
constexpr double kRoadAfterLastPickup = 26.0;

Json Build(const LevelSource& source) {
    TrackWriter w;
    double z = 0.0;
    for (const SourceSegment& seg : source.segments) {
        // The segment's ground comes before its objects, and the kind's own advance after them.
        // The kind is dereferenced unchecked, so each segment must name a known one.
        z += seg.ground;
        const SegmentKind& kind = *FindSegmentKind(seg.what);
        kind.build(w, kind, seg, z);
        z += kind.advance(seg);
    }

    Json root;
    root["comment"] =
        source.purpose + " (Built from its level source: change the source, not this file.)";
    root["name"] = source.name;
    Json children = Json::array();
    // Road from behind the start to past the run-out, broken under each wall
    // and again at the finish.
    std::vector<std::pair<double, double>> spans;
    // With behind 10, a wall at 50, the finish at 100 and a run-out ending at 150, the strips run
    // from -10 to 50 + kGapFrom, from 50 + kGapTo to 100, and from 100 to max(194, 176) = 194.
    double from = -source.behind;
    for (double wall : w.Walls()) {
        spans.push_back({from, wall + WallLayout::kGapFrom});
        from = wall + WallLayout::kGapTo;
    }
    const double finishZ = w.FinishZ();
    spans.push_back({from, finishZ});
    spans.push_back(
        {finishZ, std::max(finishZ + kRoadAfterFinish, w.RunOutEnd() + kRoadAfterLastPickup)});
    int n = 0;
    for (auto [a, b] : spans) {
        // Drops strips shorter than 0.5, empty or reversed ones included; the number rises only
        // for strips kept, so names have no holes.
        if (b - a < 0.5) continue;
        Json g;
        g["name"] = "Ground" + std::to_string(++n);
        // Position is the strip's middle and scale its full size: -10 to 50 gives z 20 and length
        // 60. Height 0.2 centred at -0.1 puts the top at y = 0.
        g["position"] = TrackWriter::Vec(0, -0.1, 0.5 * (a + b));
        g["scale"] = TrackWriter::Vec(2.0 * RoadLayout::kHalfWidth, 0.2, b - a);
        g["components"] = Json::array({
            {{"type", "MeshFilter"}, {"mesh", "builtin:box"}},
            {{"type", "MeshRenderer"}, {"material", "materials/track_ground.json"}},
            {{"type", "GroundScaler"}},
        });
        children.push_back(std::move(g));
    }
    for (Json& t : w.TakeThings()) children.push_back(std::move(t));
    children.push_back(w.TakeRunOut());
    root["children"] = std::move(children);
    return root;
}

}  // namespace

std::string BuildTrackTemplate(const LevelSource& source) {
    return Build(source).dump(2) + "\n";
}

std::string BuildLevelAsset(const LevelSource& source) {
    Json level;
    level["levelPrefab"] = TrackTemplatePathFor(source.path);
    level["theme"] = "themes/" + source.theme + ".json";
    return level.dump(2) + "\n";
}

// The output texts are assigned only after reading and parsing succeed, so a failure leaves them
// as they were. The level asset is built only when a place for it is passed.
bool BuildLevelFile(const std::string& sourcePath, std::string& templateText,
                    std::vector<std::string>& errors, std::string* levelAssetText) {
    std::string text;
    if (std::string err = eng::ReadWholeFile(sourcePath, kMostSourceBytes, text); !err.empty()) {
        errors.push_back(err);
        return false;
    }
    LevelSource source;
    if (!ParseLevelSource(sourcePath, text, source, errors)) return false;
    templateText = BuildTrackTemplate(source);
    if (levelAssetText) *levelAssetText = BuildLevelAsset(source);
    return true;
}

// Only the file name is kept, so the source's folder has no effect on the result.
std::string TrackTemplatePathFor(const std::string& sourcePath) {
    return "templates/tracks/" + fs::path(sourcePath).filename().string();
}

std::string LevelAssetPathFor(const std::string& sourcePath) {
    return "levels/" + fs::path(sourcePath).filename().string();
}

int RunBuildLevel(const std::string& sourcePath, const std::string& outPath) {
    std::string text, level;
    std::vector<std::string> errors;
    if (!BuildLevelFile(sourcePath, text, errors, &level)) {
        for (const std::string& e : errors) std::cerr << e << "\n";
        return 1;
    }
    // Standard output gets the template alone; the level asset is not printed.
    if (outPath == "-") {
        std::cout << text;
        return 0;
    }
    // Points at the local texts above rather than copying them.
    std::vector<std::pair<std::string, const std::string*>> writes;
    if (!outPath.empty()) {
        writes.push_back({outPath, &text});
    } else {
        // Sources live in <assets>/levels/src/: the rest of the level goes beside them.
        const fs::path assets = fs::path(sourcePath).parent_path().parent_path().parent_path();
        // Three parents up from "assets/levels/src/level_05.json" is "assets", which gives
        // "assets/templates/tracks/level_05.json".
        writes.push_back({(assets / TrackTemplatePathFor(sourcePath)).string(), &text});
        writes.push_back({(assets / LevelAssetPathFor(sourcePath)).string(), &level});
    }
    // Both targets are checked before either is written.
    for (const auto& [file, content] : writes)
        if (std::string err = eng::CheckWritableTarget(file); !err.empty()) {
            std::cerr << err << "\n";
            return 1;
        }
    // Template first: if writing it fails, the level asset that names it is left alone.
    for (const auto& [file, content] : writes)
        if (std::string err = eng::WriteWholeFile(file, *content); !err.empty()) {
            std::cerr << err << "\n";
            return 1;
        }
    return 0;
}

}  // namespace sudsrun
