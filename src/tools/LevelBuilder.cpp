#include "tools/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/SegmentKinds.h"

namespace sudsrun {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The layout every level shares, in metres.
constexpr double kRoadWidth = 10.0;
constexpr double kSignX = 5.6;         // soap and dirt signs stand beside the road
constexpr double kRunOutFirst = 44.0;  // the first run-out pickup, past the finish
constexpr double kRunOutEvery = 6.0;
constexpr double kRunOutX = 2.2;
constexpr double kRoadAfterFinish = 94.0;  // at least this much road past the finish
constexpr double kRoadAfterLastPickup = 26.0;

// Millimetres are as fine as a level needs; whole numbers are written as such.
// It keeps the text short and stable.
Json R(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    if (r == std::floor(r) && std::fabs(r) < 1e9) return Json(static_cast<long long>(r));
    return Json(r);
}
Json Vec(double x, double y, double z) {
    return Json::array({R(x), R(y), R(z)});
}

std::string Capitalised(const std::string& kind) {
    std::string s = kind;
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

class Builder {
  public:
    explicit Builder(const LevelSource& s) : s_(s) {}

    Json Build() {
        Json things = Json::array();
        double z = 0.0;
        double finishZ = 0.0;
        std::vector<double> walls;
        Json runOut;
        for (const SourceSegment& seg : s_.segments) {
            z += seg.ground;
            const SegmentKind& kind = *FindSegmentKind(seg.what);
            const std::string tpl(kind.templatePath), base(kind.nameBase);
            if (seg.what == "soap" || seg.what == "dirt") {
                for (const SourcePiece& p : Sorted(seg.pieces)) things.push_back(Patch(seg, p, z));
            } else if (seg.what == "gates") {
                for (const SourcePiece& p : Sorted(seg.pieces)) {
                    const std::string kind = Capitalised(p.kind);
                    things.push_back(Instance("templates/track/gate_" + p.kind + ".json",
                                              Name(base + kind), Vec(p.x, 0, z),
                                              {{"Gate", {{"_increase", int(p.value)}}}}));
                }
            } else if (seg.what == "obstacles") {
                for (const SourcePiece& p : Sorted(seg.pieces))
                    things.push_back(Instance(tpl, Name(base), Vec(p.x, 0, z), {}));
            } else if (seg.what == "moving") {
                for (const SourcePiece& p : Sorted(seg.pieces)) {
                    Json movement = Json::object();
                    if (seg.swing != 0.0) movement["target"] = Vec(seg.swing, 0, 0);
                    if (seg.time > 0.0) movement["targetTime"] = R(seg.time);
                    Json over = Json::object();
                    if (!movement.empty()) over["ObstacleMovement"] = movement;
                    things.push_back(Instance(tpl, Name(base), Vec(p.x, 0, z), over));
                }
            } else if (seg.what == "trap") {
                for (const SourcePiece& p : Sorted(seg.pieces)) {
                    Json over = Json::object();
                    if (seg.delay >= 0.0) over["Traps"] = {{"startDelay", R(seg.delay)}};
                    things.push_back(Instance(tpl, Name(base), Vec(p.x, 0, z), over));
                }
            } else if (seg.what == "bucket") {
                const SourcePiece& p = seg.pieces.front();
                things.push_back(Instance(tpl, Name(base), Vec(p.x, 1.2, z),
                                          {{"Bucket", {{"_fillRate", R(seg.fill)}}}}));
            } else if (seg.what == "money") {
                double at = z;
                for (int i = 0; i < seg.count; ++i) {
                    if (i > 0) at += seg.every;
                    for (const SourcePiece& p : Sorted(seg.pieces))
                        things.push_back(Instance(tpl, Name(base), Vec(p.x, 0, at),
                                                  {{"Money", {{"_value", R(p.value)}}}}));
                }
            } else if (seg.what == "wall") {
                Json over = Json::object();
                if (seg.tier != 1) over["SecondPhaseController"] = {{"_squeegeeLevel", seg.tier}};
                things.push_back(Instance(tpl, Name(base), Vec(0, 0, z), over));
                walls.push_back(z);
            } else if (seg.what == "finish") {
                finishZ = z;
                Json finish;
                finish["template"] = tpl;
                finish["name"] = base;
                finish["position"] = Vec(0, 0, z);
                things.push_back(finish);
            } else if (seg.what == "runout") {
                runOut = RunOut(seg, finishZ);
            }
            z += SegmentAdvance(seg);
        }

        Json root;
        root["comment"] =
            s_.purpose + " (Built from its level source: change the source, not this file.)";
        root["name"] = s_.name;
        Json children = Strips(walls, finishZ);
        for (Json& t : things) children.push_back(std::move(t));
        children.push_back(std::move(runOut));
        root["children"] = std::move(children);
        return root;
    }

  private:
    // Left to right, so that names count across the road the way it is read.
    static std::vector<SourcePiece> Sorted(std::vector<SourcePiece> pieces) {
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const SourcePiece& a, const SourcePiece& b) { return a.x < b.x; });
        return pieces;
    }

    std::string Name(const std::string& base) { return base + std::to_string(++counts_[base]); }

    static Json Instance(const std::string& tpl, const std::string& name, Json position,
                         const Json& rootOverrides) {
        Json j;
        j["template"] = tpl;
        j["name"] = name;
        j["position"] = std::move(position);
        if (!rootOverrides.empty()) j["overrides"] = {{".", rootOverrides}};
        return j;
    }

    // A soap or dirt patch from z to z + length: the plane is ten metres a
    // unit of scale; its sign stands beside the road near the patch's start,
    // at its own size whatever the patch's scale.
    Json Patch(const SourceSegment& seg, const SourcePiece& p, double z) {
        const double width = seg.width > 0.0 ? seg.width : (p.x == 0.0 ? 5.0 : 4.5);
        const double sx = width / 10.0, sz = seg.length / 10.0;
        const double signX = (p.x > 0.0 ? kSignX : -kSignX) - p.x;
        Json over;
        over["."] = {{"object", {{"scale", Vec(sx, 1, sz)}}}};
        over["Sign"] = {
            {"object", {{"position", Vec(signX / sx, 0, -4)}, {"scale", Vec(1 / sx, 1, 1 / sz)}}}};
        std::string tpl, name;
        if (seg.what == "dirt") {
            const SegmentKind& kind = *FindSegmentKind("dirt");
            tpl = std::string(kind.templatePath);
            name = Name(std::string(kind.nameBase));
        } else {
            tpl = "templates/soap_ground_" + p.kind + ".json";
            name = Name("Soap" + Capitalised(p.kind));
            over["Bubbles"] = {{"ParticleSystem", {{"shape", {{"scale", Vec(sx, 1, sz)}}}}}};
        }
        Json j;
        j["template"] = tpl;
        j["name"] = name;
        j["position"] = Vec(p.x, 0.01, z + 0.5 * seg.length);
        j["overrides"] = std::move(over);
        return j;
    }

    // The pickups past the finish, left and right by turns, the final one in
    // the middle and last of its group.
    Json RunOut(const SourceSegment& seg, double finishZ) {
        Json group;
        const SegmentKind& kind = *FindSegmentKind("runout");
        group["name"] = std::string(kind.nameBase);
        Json kids = Json::array();
        const size_t n = seg.runout.size();
        for (size_t i = 0; i < n; ++i) {
            const bool final = i + 1 == n;
            const double x = final ? 0.0 : (i % 2 == 0 ? -kRunOutX : kRunOutX);
            const double z = finishZ + kRunOutFirst + kRunOutEvery * double(i);
            kids.push_back(Instance(std::string(kind.templatePath),
                                    final ? "FinalMoney" : "Money" + std::to_string(i + 1),
                                    Vec(x, 0, z), {{"Money", {{"_value", R(seg.runout[i])}}}}));
        }
        group["children"] = std::move(kids);
        return group;
    }

    // Road from behind the start to past the run-out, broken under each wall
    // and again at the finish.
    Json Strips(const std::vector<double>& walls, double finishZ) {
        std::vector<std::pair<double, double>> spans;
        double from = -s_.behind;
        for (double w : walls) {
            spans.push_back({from, w + WallLayout::kGapFrom});
            from = w + WallLayout::kGapTo;
        }
        spans.push_back({from, finishZ});
        const double end =
            std::max(finishZ + kRoadAfterFinish, RunOutEnd(finishZ) + kRoadAfterLastPickup);
        spans.push_back({finishZ, end});
        Json strips = Json::array();
        int n = 0;
        for (auto [a, b] : spans) {
            if (b - a < 0.5) continue;
            Json g;
            g["name"] = "Ground" + std::to_string(++n);
            g["position"] = Vec(0, -0.1, 0.5 * (a + b));
            g["scale"] = Vec(kRoadWidth, 0.2, b - a);
            g["components"] = Json::array({
                {{"type", "MeshFilter"}, {"mesh", "builtin:box"}},
                {{"type", "MeshRenderer"}, {"material", "materials/track_ground.json"}},
                {{"type", "GroundScaler"}},
            });
            strips.push_back(std::move(g));
        }
        return strips;
    }

    double RunOutEnd(double finishZ) const {
        for (const SourceSegment& seg : s_.segments)
            if (seg.what == "runout")
                return finishZ + kRunOutFirst + kRunOutEvery * double(seg.runout.size() - 1);
        return finishZ;
    }

    const LevelSource& s_;
    std::map<std::string, int> counts_;
};

}  // namespace

std::string BuildTrackTemplate(const LevelSource& source) {
    return Builder(source).Build().dump(2) + "\n";
}

std::string BuildLevelAsset(const LevelSource& source) {
    Json level;
    level["levelPrefab"] = TrackTemplatePathFor(source.path);
    level["theme"] = "themes/" + source.theme + ".json";
    return level.dump(2) + "\n";
}

bool BuildLevelFile(const std::string& sourcePath, std::string& templateText,
                    std::vector<std::string>& errors, std::string* levelAssetText) {
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        errors.push_back(sourcePath + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    LevelSource source;
    if (!ParseLevelSource(sourcePath, text.str(), source, errors)) return false;
    templateText = BuildTrackTemplate(source);
    if (levelAssetText) *levelAssetText = BuildLevelAsset(source);
    return true;
}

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
    if (outPath == "-") {
        std::cout << text;
        return 0;
    }
    std::vector<std::pair<std::string, const std::string*>> writes;
    if (!outPath.empty()) {
        writes.push_back({outPath, &text});
    } else {
        // Sources live in <assets>/levels/src/: the rest of the level goes beside them.
        const fs::path assets = fs::path(sourcePath).parent_path().parent_path().parent_path();
        writes.push_back({(assets / TrackTemplatePathFor(sourcePath)).string(), &text});
        writes.push_back({(assets / LevelAssetPathFor(sourcePath)).string(), &level});
    }
    for (const auto& [file, content] : writes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!(out << *content) || !out.flush()) {
            std::cerr << file << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace sudsrun
