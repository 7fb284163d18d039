// The studio's work as its page calls it: a source is checked and its map
// drawn by the game's own map, a broken segment's error names that segment,
// the bot and the baseline play a shipped level, the generator gives a level
// to start from, and none of it reaches a store or events of the player's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ContentFixture.h"
#include "LinkFixture.h"
#include "platform/services/Analytics.h"
#include "platform/services/StorePrefs.h"
#include "tools/Studio.h"

namespace content {
namespace {

class StudioTest : public ContentTest {
  protected:
    void StartTheStudio() {
        sudsrun::Options o;
        o.assetsDir = AssetsDir();
        ASSERT_EQ(sudsrun::StartStudio(o), "");
        started_ = true;
    }
    static nlohmann::json Check(const std::string& source, eng::Pixels& map) {
        return nlohmann::json::parse(sudsrun::CheckStudioSource(source, 4.0f, map));
    }
};

TEST_F(StudioTest, ChecksASourceAndDrawsItsMapAsItChanges) {
    StartTheStudio();
    const std::string source = ShippedSource(4);
    eng::Pixels map;
    const nlohmann::json first = Check(source, map);
    ASSERT_EQ(first["ok"], true) << first;
    EXPECT_EQ(first["errors"], nlohmann::json::array());
    EXPECT_EQ(first["map"]["width"], map.width);
    EXPECT_EQ(first["map"]["height"], map.height);
    ASSERT_GT(map.width, 100);
    ASSERT_EQ(map.rgba.size(), size_t(map.width) * size_t(map.height) * 4);

    // One more obstacle row before the finish: the same drawing, with it in.
    std::string more = source;
    const size_t finish = more.rfind('{', more.find("\"finish\""));
    ASSERT_NE(finish, std::string::npos);
    more.insert(finish, "{\"ground\": 6, \"obstacles\": [\"left\", \"right\"]},\n    ");
    eng::Pixels after;
    const nlohmann::json second = Check(more, after);
    ASSERT_EQ(second["ok"], true) << second;
    EXPECT_EQ(second["segments"].get<int>(), first["segments"].get<int>() + 1);
    EXPECT_NE(after.rgba, map.rgba);

    // The same source again draws the same map.
    eng::Pixels again;
    Check(source, again);
    EXPECT_EQ(again.rgba, map.rgba);
}

TEST_F(StudioTest, ABrokenSegmentsErrorNamesThatSegment) {
    StartTheStudio();
    const std::string broken = R"({"name": "n", "purpose": "p", "theme": "meadow", "track": [
        {"ground": 8, "soap": {"centre": "size"}, "length": 12},
        {"ground": 8, "bucket": "right", "fill": 3},
        {"ground": 16, "finish": true}, {"runout": [10]}]})";
    eng::Pixels map;
    const nlohmann::json a = Check(broken, map);
    EXPECT_EQ(a["ok"], false);
    ASSERT_EQ(a["errors"].size(), 1u) << a;
    EXPECT_EQ(a["errors"][0]["segment"], 2);
    EXPECT_EQ(a["errors"][0]["text"], "\"fill\" must lie between 0 and 1");
    EXPECT_TRUE(a["map"].is_null());
    EXPECT_TRUE(map.rgba.empty());
    const nlohmann::json whole = Check(R"({"name": "n"})", map);
    ASSERT_FALSE(whole["errors"].empty());
    EXPECT_EQ(whole["errors"][0]["segment"], 0) << whole;
}

TEST_F(StudioTest, TheBotAndTheBaselinePlayAShippedLevelOffTheRecord) {
    StartTheStudio();
    const size_t eventsBefore = eng::Analytics::Events().size();
    const std::vector<eng::StoreEntry> storeBefore = eng::Prefs::AllEntries();
    const nlohmann::json played =
        nlohmann::json::parse(sudsrun::PlayStudioSource(ShippedSource(2)));
    ASSERT_EQ(played["ok"], true) << played;
    EXPECT_EQ(played["bot"]["won"], true) << played;
    EXPECT_GT(played["bot"]["seconds"].get<double>(), 20.0);
    EXPECT_GT(played["bot"]["earned"].get<double>(), played["baseline"]["earned"].get<double>());
    EXPECT_EQ(played["passed"], true) << played;
    EXPECT_EQ(eng::Analytics::Events().size(), eventsBefore)
        << "the studio's plays raise no events";
    EXPECT_EQ(eng::Prefs::AllEntries().size(), storeBefore.size());
}

TEST_F(StudioTest, TheGeneratorGivesALevelThatChecks) {
    StartTheStudio();
    const nlohmann::json g = nlohmann::json::parse(sudsrun::GenerateStudioSource(2027, 3));
    ASSERT_EQ(g["ok"], true) << g;
    eng::Pixels map;
    EXPECT_EQ(Check(g["source"].get<std::string>(), map)["ok"], true);
    EXPECT_EQ(nlohmann::json::parse(sudsrun::GenerateStudioSource(2027, 3))["source"], g["source"]);
}

}  // namespace
}  // namespace content
