/*
 * Runs the set-ground tool on level files written to the temp directory and compares the JSON
 * before and after. One test covers a ground from a template, a ground written out in place and an
 * object that is no ground; the other covers unreadable input. Ordered JSON is used, so comparing
 * objects also compares the order of their keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tools/SetGround.h"

namespace {

using OJson = nlohmann::ordered_json;

class SetGroundTool : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // ctest runs each test in its own process side by side: the file is
        // named for both, never shared.
        file = (std::filesystem::temp_directory_path() /
                ("sudsrun-set-ground-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json"))
                   .string();
    }
    void TearDown() override {
        std::filesystem::remove(file);
        EngineFixture::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the tool opens it.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    std::string Text() {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string file;
};

TEST_F(SetGroundTool, WritesEachGroundsLookWhereItWasAuthoredAndLeavesTheRest) {
    // Road has no SoapGround and must come back unchanged. DirtPatch keeps its settings in
    // template overrides, while Plain lists its components directly, so the tool has to write its
    // results in two different forms.
    const std::string text = R"({
      "name": "Track",
      "children": [
        { "name": "Road", "position": [0, 0, 10], "comment": "not a soap ground" },
        { "template": "templates/soap_ground_size.json", "name": "DirtPatch", "position": [0, 0, 20],
          "overrides": { ".": { "SoapGround": { "Type": "Dirt", "_sign": false } } } },
        { "name": "Plain", "tag": "SoapGround", "layer": 8, "scale": [1, 1, 2],
          "components": [
            { "type": "MeshFilter", "mesh": "builtin:plane" },
            { "type": "MeshRenderer", "material": "materials/soap_ground_size.json" },
            { "type": "MeshCollider", "isTrigger": true },
            { "type": "SoapGround", "Type": "Strength", "_sign": true, "_bubblesParticle": "Plain/Bubbles",
              "_soapGroundMaterials": ["materials/soap_ground_size.json", "materials/soap_ground_strength.json"] }
          ],
          "children": [ { "name": "Bubbles", "active": false, "components": [ { "type": "ParticleSystem" } ] } ] }
      ]
    })";
    const OJson level = OJson::parse(text);
    Write(text);
    ASSERT_EQ(RunSetGround(file), 0)
        << (eng::Log::Entries().empty() ? "" : eng::Log::Entries().back().text);
    const OJson out = OJson::parse(Text());

    EXPECT_EQ(out["children"][0], level["children"][0]);
    EXPECT_EQ(out["name"], "Track");

    // Overrides are keyed by object path, with "." for the ground itself. Dirt swaps the caption
    // for the money icon and turns the bubbles off; the inactive Sign comes from _sign being
    // false.
    const OJson& o = out["children"][1]["overrides"];
    EXPECT_EQ(o["."]["SoapGround"]["Type"], "Dirt");
    EXPECT_EQ(o["."]["MeshRenderer"]["material"], "materials/soap_ground_dirt.json");
    EXPECT_EQ(o["Sign/Canvas/Caption"]["object"]["active"], false);
    EXPECT_EQ(o["Sign/Canvas/MoneyIcon"]["object"]["active"], true);
    EXPECT_EQ(o["Sign"]["object"]["active"], false);
    EXPECT_EQ(o["Bubbles"]["object"]["active"], false);
    EXPECT_EQ(o["Sign/Post"]["MeshRenderer"]["material"], "materials/soap_sign_dirt.json");

    const OJson& plain = out["children"][2];
    // Strength picks the second entry of the ground's own _soapGroundMaterials.
    EXPECT_EQ(plain["components"][1]["material"], "materials/soap_ground_strength.json");
    // A fresh collider replaces the old one.
    EXPECT_EQ(plain["components"].back(), OJson({{"type", "MeshCollider"}}));
    // Still four: the old trigger collider is gone and the new one is added at the end, so the
    // renderer stays at index 1.
    EXPECT_EQ(plain["components"].size(), 4u);
    const OJson& bubbles = plain["children"][0];
    EXPECT_EQ(bubbles["active"], true);
    EXPECT_EQ(bubbles["components"][0]["shape"]["mesh"], "builtin:plane");
    // The bubbles' shape takes over the scale of the patch, [1, 1, 2].
    EXPECT_EQ(bubbles["components"][0]["shape"]["scale"], OJson::parse("[1.0, 1.0, 2.0]"));
    // Searches the raw text, because parsing would hide a change of spacing or line breaks.
    EXPECT_NE(Text().find("\"position\": [0, 0, 10]"),
              std::string::npos);  // hand-written layout kept

    // Applying it again changes nothing more.
    const std::string once = Text();
    // The whole text is compared, so a second collider or a reformatted line would show.
    ASSERT_EQ(RunSetGround(file), 0);
    EXPECT_EQ(Text(), once);
}

// Both a file cut off in the middle and a missing path must give a nonzero result, and the broken
// file must keep its exact text.
TEST_F(SetGroundTool, ABrokenFileIsReportedAndLeftAlone) {
    std::ofstream(file) << "{ \"name\": ";
    EXPECT_NE(RunSetGround(file), 0);
    EXPECT_EQ(Text(), "{ \"name\": ");
    EXPECT_NE(RunSetGround(file + ".missing"), 0);
}

}  // namespace
