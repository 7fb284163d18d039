/*
 * Feeds small cue files to ReadSoundCues and checks the rules it returns and the errors it
 * reports. Each case wraps a JSON list of rules in a file inside a scratch asset folder, which
 * also holds the one sound the rules can name. The folder is made after the base setup and
 * released after the base teardown, so it is still there while the engine shuts down.
 */
#include <filesystem>
#include <optional>

#include "../framework/SpineFixture.h"
#include "ScratchAssets.h"
#include "effects/SoundCues.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"

namespace fs = std::filesystem;
using eng::AssetDatabase;

namespace {

// The cue rules as a cue file gives them, in a small asset folder of their own.
class SoundCuesTest : public SpineTest {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        assets.emplace("cues");
        // A rule's sound name "tap" resolves to this file, while "fanfare" has none.
        assets->Write("sounds/tap.json", R"({"layers": [{"wave": "sine"}]})");
    }
    void TearDown() override {
        SpineTest::TearDown();
        assets.reset();
    }
    // Asset files are read once per process: each case gets its own file.
    std::string Cues(const std::string& rules) {
        const std::string path = "cues/c" + std::to_string(++made) + ".json";
        assets->Write(path, R"({"rules": )" + rules + "}");
        return path;
    }
    // Optional, so that SetUp and TearDown decide when the folder exists rather than the fixture's
    // constructor and destructor.
    std::optional<ScratchAssets> assets;
    int made = 0;
};

TEST_F(SoundCuesTest, ReadsRulesInOrderWithTheirConditions) {
    SoundCueSet set;
    eng::LoadContext ctx;
    ASSERT_TRUE(
        ReadSoundCues(Cues(R"([{"on": "haptic:Success", "state": "Win", "gate": "-", "sound": "tap",
                                        "pitchStep": 0.1}, {"on": "button:*", "sound": "tap", "loop": true}])"),
                      set, ctx))
        << ctx.errors().front();
    ASSERT_EQ(set.rules.size(), 2u);
    // Names become numbers while the file is read: the state "Win" turns into 3 and the gate "-"
    // into -1.
    EXPECT_EQ(set.rules[0].state, 3);
    EXPECT_EQ(set.rules[0].gate, -1);
    EXPECT_FLOAT_EQ(set.rules[0].pitchStep, 0.1f);
    EXPECT_EQ(set.rules[1].on, "button:*");
    EXPECT_TRUE(set.rules[1].loop);
}

TEST_F(SoundCuesTest, BadRulesNameTheirPlace) {
    // The error text is a part of the first message reported. It carries the path of the faulty
    // field, in which 0 is the index of the rule.
    struct Case {
        const char* rules;
        const char* error;
    };
    // The second case points at a sound file that does exist, yet a name with a path in it is
    // refused just like an unknown one.
    const Case cases[] = {
        {R"([{"on": "haptic:Success", "sound": "fanfare"}])", "/rules/0/sound: no sound"},
        {R"([{"on": "haptic:Success", "sound": "../sounds/tap"}])", "/rules/0/sound: no sound"},
        {R"([{"sound": "tap"}])", "/rules/0/on"},
        {R"([{"on": "x", "sound": "tap", "state": "Running"}])", "/rules/0/state"},
        {R"([{"on": "x", "sound": "tap", "volume": 2}])", "/rules/0/volume"},
        {R"([{"on": "x", "sound": "tap", "echo": 1}])", "/rules/0/echo: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        SoundCueSet set;
        eng::LoadContext ctx;
        EXPECT_FALSE(ReadSoundCues(Cues(c.rules), set, ctx));
        ASSERT_FALSE(ctx.errors().empty());
        EXPECT_NE(ctx.errors().front().find(c.error), std::string::npos) << ctx.errors().front();
    }
}

}  // namespace
