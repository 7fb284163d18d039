// Level sources and the track templates built from them: every committed
// template is exactly what its source builds, every catalogue track has a
// source, the builder lays a small source out where it says, and a bad source
// is refused with the file and the segment named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Validate.h"
#include "tools/LevelBuilder.h"
#include "tools/LevelSource.h"
#include "tools/SegmentKinds.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that no line ending is translated: the template test compares files byte for
// byte with built text. A file that can't be opened gives an empty string, which fails the
// comparison or the JSON parse in the caller.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorted because directory_iterator promises no order; the tests then visit the levels, and report
// failures, in the same sequence on each run. The folder must exist, or the iterator throws.
std::vector<fs::path> Sources() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(AssetsDir()) / "levels" / "src"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Rebuilds each source into strings and compares them with the two committed files, the track
// template and the level asset. After an edit to a source, or to what the builder writes, both
// files need building again or this fails.
TEST(LevelSources, EveryCommittedTemplateIsWhatItsSourceBuilds) {
    const std::vector<fs::path> sources = Sources();
    ASSERT_FALSE(sources.empty());
    for (const fs::path& src : sources) {
        std::string built, level;
        std::vector<std::string> errors;
        // Stops at the first source that doesn't build, since there would be nothing to compare;
        // the checks after it are EXPECTs, so one stale file doesn't hide the next.
        ASSERT_TRUE(sudsrun::BuildLevelFile(src.string(), built, errors, &level))
            << src << ": " << (errors.empty() ? "" : errors.front());
        const fs::path tpl = fs::path(AssetsDir()) / sudsrun::TrackTemplatePathFor(src.string());
        EXPECT_EQ(ReadFile(tpl), built)
            << tpl << " differs from what " << src << " builds: run scripts/levels";
        const fs::path asset = fs::path(AssetsDir()) / sudsrun::LevelAssetPathFor(src.string());
        EXPECT_EQ(ReadFile(asset), level) << asset << " differs from what " << src << " builds";
        const auto theme = nlohmann::json::parse(level)["theme"].get<std::string>();
        EXPECT_TRUE(fs::exists(fs::path(AssetsDir()) / theme)) << src << ": no " << theme;
        // Short enough to read and write by hand.
        const std::string text = ReadFile(src);
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 60) << src;
    }
}

TEST(LevelSources, EveryCatalogueTrackComesFromASource) {
    // With exceptions turned off, bad JSON gives a discarded value that is not an object, so the
    // ASSERT below reports it in place of a thrown parse error.
    const auto scene = nlohmann::json::parse(
        ReadFile(fs::path(AssetsDir()) / "scenes" / "game.json"), nullptr, false);
    ASSERT_TRUE(scene.is_object());
    std::set<std::string> built;
    for (const fs::path& src : Sources()) built.insert(sudsrun::TrackTemplatePathFor(src.string()));
    int entries = 0;
    for (const auto& object : scene["objects"])
        for (const auto& c : object.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "EX_LevelManager")
                for (const auto& entry : c["levels"]) {
                    ++entries;
                    const auto level = nlohmann::json::parse(
                        ReadFile(fs::path(AssetsDir()) / entry.get<std::string>()), nullptr, false);
                    ASSERT_TRUE(level.is_object()) << entry;
                    EXPECT_TRUE(built.count(level.value("levelPrefab", "")))
                        << entry << " has no level source";
                }
    // The loop shows that each entry's template has a source; the count covers the other way. With
    // no template used twice, a source that no entry uses leaves built larger than entries, as 31
    // against 30.
    EXPECT_EQ(entries, int(built.size())) << "one source per catalogue level";
}

TEST(LevelSources, NoTwoLevelsShareALayout) {
    // A layout: what stands on the road in which order and lanes, whatever the distances.
    std::map<std::string, std::string> seen;
    for (const fs::path& src : Sources()) {
        sudsrun::LevelSource source;
        std::vector<std::string> errors;
        ASSERT_TRUE(sudsrun::ParseLevelSource(src.string(), ReadFile(src), source, errors)) << src;
        std::ostringstream layout;
        for (const sudsrun::SourceSegment& seg : source.segments) {
            // Just what, lane, kind and value go into the key, so two tracks that differ in
            // nothing but their distances give the same string and count as a repeat.
            layout << seg.what;
            for (const sudsrun::SourcePiece& p : seg.pieces)
                layout << " " << p.x << p.kind << p.value;
            layout << ";";
        }
        // emplace leaves an existing key alone: on a repeat, fresh is false and at points to the
        // earlier source, whose name goes into the message.
        const auto [at, fresh] = seen.emplace(layout.str(), src.filename().string());
        EXPECT_TRUE(fresh) << src.filename() << " repeats the layout of " << at->second;
    }
    EXPECT_GE(seen.size(), 30u);
}

// Works on a full copy of the assets so that the edits don't touch the committed files. One
// template is changed by hand and one source gains a space; the validator must report the first
// and stay silent on the second.
TEST(LevelSources, ValidateFlagsATemplateThatDriftedFromItsSource) {
    const fs::path copy = FreshFolder("drift");
    fs::copy(AssetsDir(), copy, fs::copy_options::recursive);
    const fs::path tpl = copy / "templates" / "tracks" / "level_03.json";
    std::string text = ReadFile(tpl);
    const size_t at = text.find("\"_increase\": 20");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "\"_increase\": 25");  // a hand edit of the built file
    // The temporary stream closes at the end of this statement, so the edit is on disk before the
    // validation reads it.
    std::ofstream(tpl, std::ios::binary | std::ios::trunc) << text;
    {
        // The inner scope closes this stream before the validation. The changed bytes show that
        // the check goes by what a source builds, not by its raw text.
        std::ofstream src(copy / "levels" / "src" / "level_07.json", std::ios::app);
        src << " ";  // still the same level: whitespace changes nothing
    }
    // The asset database is one shared instance, so the root is put back, and the copy removed,
    // before the assertions that follow; otherwise a failure would leave later tests reading the
    // copy.
    eng::AssetDatabase::Get().SetRoot(copy.string());
    const std::vector<std::string> errors = eng::ValidateAssets();
    eng::AssetDatabase::Get().SetRoot(AssetsDir());
    fs::remove_all(copy);
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
    EXPECT_NE(errors[0].find("templates/tracks/level_03.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("differs from what levels/src/level_03.json builds"),
              std::string::npos)
        << errors[0];
}

// Finds a direct child of the template's root by name.
const nlohmann::json* Child(const nlohmann::json& root, const std::string& name) {
    // Returns the first match as a pointer into root, valid while root lives and is not changed;
    // null when no child has the name.
    for (const auto& c : root["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// Follows one small road along z, each distance measured from the end of the thing before: soap 10
// to 30, gates 30 + 5 = 35, bucket 40, wall 40 + 14 = 54, money from 54 + 35 + 5 = 94 in steps of
// 4 to 102, finish 102 + 10 = 112.
TEST(LevelSources, BuilderLaysOutWhereTheSourceSays) {
    const std::string text = R"({
      "name": "Tiny", "purpose": "A small road.", "theme": "meadow", "behind": 5,
      "track": [
        {"ground": 10, "soap": {"left": "size", "right": "strength"}, "length": 20},
        {"ground": 5, "gates": {"left": "size +20", "right": "strength -10"}},
        {"ground": 5, "bucket": 3, "fill": 0.8},
        {"ground": 14, "wall": 2},
        {"ground": 5, "money": {"centre": 10}, "count": 3, "every": 4},
        {"ground": 10, "finish": true},
        {"runout": [5, 6, 50]}
      ]})";
    sudsrun::LevelSource source;
    std::vector<std::string> errors;
    ASSERT_TRUE(sudsrun::ParseLevelSource("tiny.json", text, source, errors)) << errors.front();
    const auto root = nlohmann::json::parse(sudsrun::BuildTrackTemplate(source));
    EXPECT_EQ(root["name"], "Tiny");

    const auto at = [&](const std::string& name) {
        // A missing child is reported and read as the origin, so the test goes on instead of
        // following a null pointer. ASSERT can't be used here because the lambda returns a value.
        const nlohmann::json* c = Child(root, name);
        EXPECT_NE(c, nullptr) << name;
        return c ? (*c)["position"] : nlohmann::json::array({0, 0, 0});
    };
    // The patches sit side by side from 10 to 30; the ground sign beside the road.
    EXPECT_EQ(at("SoapSize1"), nlohmann::json::parse("[-2.5, 0.01, 20]"));
    EXPECT_EQ(at("SoapStrength1"), nlohmann::json::parse("[2.5, 0.01, 20]"));
    const auto& soap = *Child(root, "SoapSize1");
    // A length of 20 comes out as a z scale of 2, so one unit of scale is 10 of road.
    EXPECT_EQ(soap["overrides"]["."]["object"]["scale"], nlohmann::json::parse("[0.45, 1, 2]"));
    // The sign is a child of the scaled patch, so its local x is multiplied by 0.45 to get the
    // true offset: -3.1 from the patch at -2.5 puts it at -5.6.
    EXPECT_NEAR(soap["overrides"]["Sign"]["object"]["position"][0].get<double>() * 0.45, -3.1,
                1e-3);
    EXPECT_EQ(at("GateSize1"), nlohmann::json::parse("[-3.2, 0, 35]"));
    EXPECT_EQ((*Child(root, "GateStrength1"))["overrides"]["."]["Gate"]["_increase"], -10);
    EXPECT_EQ(at("Bucket1"), nlohmann::json::parse("[3, 1.2, 40]"));
    EXPECT_EQ(at("Wall1"), nlohmann::json::parse("[0, 0, 54]"));
    EXPECT_EQ((*Child(root, "Wall1"))["overrides"]["."]["SecondPhaseController"]["_squeegeeLevel"],
              2);
    // The player comes back 35 past the wall: the money row starts 5 after that.
    EXPECT_EQ(at("Pickup1"), nlohmann::json::parse("[0, 0, 94]"));
    EXPECT_EQ(at("Pickup3"), nlohmann::json::parse("[0, 0, 102]"));
    EXPECT_EQ(at("Finish"), nlohmann::json::parse("[0, 0, 112]"));

    // The run-out is the last child, its final pickup last of its group.
    const auto& runOut = root["children"].back();
    EXPECT_EQ(runOut["name"], "RunOut");
    ASSERT_EQ(runOut["children"].size(), 3u);
    EXPECT_EQ(runOut["children"][0]["position"], nlohmann::json::parse("[-2.2, 0, 156]"));
    EXPECT_EQ(runOut["children"][2]["name"], "FinalMoney");
    EXPECT_EQ(runOut["children"][2]["position"], nlohmann::json::parse("[0, 0, 168]"));

    // Road from behind the start, broken under the wall, on past the run-out.
    std::vector<std::pair<double, double>> strips;
    for (const auto& c : root["children"])
        if (c.value("name", "").rfind("Ground", 0) == 0) {
            // The position is the strip's centre and the z scale its length, so the ends lie half
            // a length either way.
            const double z = c["position"][2], len = c["scale"][2];
            strips.push_back({z - len / 2, z + len / 2});
        }
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_NEAR(strips[0].first, -5.0, 1e-6);
    // The wall at 54 opens a gap from 4 past it to 28 past it, 58 to 82.
    EXPECT_NEAR(strips[0].second, 58.0, 1e-6);
    EXPECT_NEAR(strips[1].first, 82.0, 1e-6);
    EXPECT_NEAR(strips[2].second, 112.0 + 94.0, 1e-6);
}

// A row without one of its steps would crash the reader, the builder or the map
// on the first level that uses the kind.
TEST(LevelSources, EveryKindHasAllFourSteps) {
    // Iterates by reference because &k below must be the address of the table's own row. A name
    // used twice would also fail there, since the lookup gives one row for both.
    for (const sudsrun::SegmentKind& k : sudsrun::SegmentKinds()) {
        EXPECT_TRUE(k.parse && k.advance && k.build && k.owns && k.draw) << k.name;
        EXPECT_EQ(sudsrun::FindSegmentKind(k.name), &k) << k.name;
    }
}

struct BadSource {
    const char* track;     // the "track" list
    const char* expected;  // part of the first error
};

class LevelSourceErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(LevelSourceErrors, NameTheFileAndTheSegment) {
    const std::string text =
        std::string(R"({"name": "Bad", "purpose": "p", "theme": "meadow", "track": )") +
        GetParam().track + "}";
    sudsrun::LevelSource source;
    std::vector<std::string> errors;
    EXPECT_FALSE(sudsrun::ParseLevelSource("levels/src/bad.json", text, source, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(GetParam().expected), std::string::npos) << errors.front();
    EXPECT_EQ(errors.front().rfind("levels/src/bad.json: ", 0), 0u) << errors.front();
}

// Segments are numbered from 1. The cases about a single segment keep a finish and a run-out, so
// that the fault under test is the first error. The patch at x 2.5 with width 8 reaches 2.5 + 4 =
// 6.5, off the road, and a wall 10 after a bucket is short of the 14 to keep.
INSTANTIATE_TEST_SUITE_P(
    Content, LevelSourceErrors,
    ::testing::Values(
        BadSource{
            R"([{"ground": 5, "gates": {"left": "speed +20"}}, {"finish": true}, {"runout": [10]}])",
            "segment 1 (gates): gate \"speed +20\""},
        BadSource{R"([{"soap": {"left": "size"}}, {"finish": true}, {"runout": [10]}])",
                  "segment 1 (soap): needs \"length\""},
        BadSource{R"([{"ground": 3}, {"finish": true}, {"runout": [10]}])",
                  "segment 1 (?): names no thing"},
        BadSource{R"([{"bucket": "middle"}, {"finish": true}, {"runout": [10]}])",
                  "segment 1 (bucket): unknown lane \"middle\""},
        BadSource{R"([{"obstacles": 7}, {"finish": true}, {"runout": [10]}])",
                  "segment 1 (obstacles): lane x 7 is off the road"},
        BadSource{
            R"([{"soap": {"right": "size"}, "length": 10, "width": 8}, {"finish": true}, {"runout": [10]}])",
            "segment 1 (soap): the patch at x 2.5 reaches off the road"},
        BadSource{R"([{"wall": 4}, {"finish": true}, {"runout": [10]}])",
                  "segment 1 (wall): \"wall\" is the squeegee tier"},
        BadSource{R"([{"trap": "left", "speed": 2}, {"finish": true}, {"runout": [10]}])",
                  "segment 1 (trap): unknown key \"speed\""},
        BadSource{R"([{"finish": true}, {"bucket": "left"}, {"runout": [10]}])",
                  "segment 2 (bucket): only the run-out comes after the finish"},
        BadSource{
            R"([{"bucket": "left", "gates": {"left": "size +5"}}, {"finish": true}, {"runout": [10]}])",
            "one kind of thing per segment"},
        BadSource{R"([{"bucket": "left"}, {"runout": [10]}])",
                  "segment 2 (runout): the run-out follows the finish"},
        BadSource{R"([{"bucket": "left"}, {"finish": true}])", "the finish needs a run-out"},
        BadSource{
            R"([{"bucket": "left"}, {"ground": 10, "wall": 1}, {"finish": true}, {"runout": [10]}])",
            "segment 2 (wall): stands 10 m after a bucket; keep 14 m"}));

}  // namespace
}  // namespace content
