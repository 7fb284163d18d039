/*
 * Checks sound cues from both ends: how a rules file is read into a cue set, and what a live cue
 * set plays when game events are raised. Each test writes its rules and sound files to a scratch
 * folder, and the reader reports failures through a load context as the path of the faulty field.
 * The event test attaches a cue component to an object, raises events by hand and compares play
 * counts before and after. The sound files have to exist before the rules that name them are read.
 */
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>

#include "../framework/SpineFixture.h"
#include "ScratchAssets.h"
#include "effects/SoundCues.h"
#include "framework/GameEvents.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace fs = std::filesystem;
using eng::AssetDatabase;

namespace {

// The cue rules as a cue file gives them, in a small asset folder of their own.
class SoundCuesTest : public SpineTest {
  protected:
    // The scratch folder is made after the base fixture is up, and the tap sound is written at
    // once because the rules in the reading tests refer to it.
    void SetUp() override {
        SpineTest::SetUp();
        assets.emplace("cues");
        assets->Write("sounds/tap.json", R"({"layers": [{"wave": "sine"}]})");
    }
    // Runs in the reverse order of SetUp, so the folder still exists while the base fixture shuts
    // down.
    void TearDown() override {
        SpineTest::TearDown();
        assets.reset();
    }
    // Asset files are read once per process: each case gets its own file.
    std::string Cues(const std::string& rules) {
        // The counter is raised before use, so a test's first file is cues/c1.json and its next
        // cues/c2.json.
        const std::string path = "cues/c" + std::to_string(++made) + ".json";
        // The caller passes the bare array and it is wrapped here under "rules", which is why the
        // expected error paths begin with /rules/0.
        assets->Write(path, R"({"rules": )" + rules + "}");
        return path;
    }
    // Optional, so that SetUp and TearDown decide when the folder comes and goes, not the
    // fixture's construction.
    std::optional<ScratchAssets> assets;
    int made = 0;
};

TEST_F(SoundCuesTest, ReadsRulesInOrderWithTheirConditions) {
    SoundCueSet set;
    eng::LoadContext ctx;
    ASSERT_TRUE(ReadSoundCues(Cues(R"([{"on": "game:win", "state": "Win", "sound": "tap",
                                        "pitchStep": 0.1}, {"on": "button:*", "sound": "tap", "loop": true}])"),
                              set, ctx))
        << ctx.errors().front();
    ASSERT_EQ(set.rules.size(), 2u);
    // The state's name is turned into its number while reading: "Win" is held as 3.
    EXPECT_EQ(set.rules[0].state, 3);
    EXPECT_FLOAT_EQ(set.rules[0].pitchStep, 0.1f);
    // The star is kept as written; reading does not expand the pattern into single buttons.
    EXPECT_EQ(set.rules[1].on, "button:*");
    EXPECT_TRUE(set.rules[1].loop);
}

TEST_F(SoundCuesTest, BadRulesNameTheirPlace) {
    struct Case {
        const char* rules;
        const char* error;
    };
    // The second case leads back to a tap file that does exist, yet it is refused: a sound is
    // given by its name, not by a path. Entries that give just a path pin the place of the error
    // and leave its wording free.
    const Case cases[] = {
        {R"([{"on": "haptic:Success", "sound": "fanfare"}])", "/rules/0/sound: no sound"},
        {R"([{"on": "haptic:Success", "sound": "../sounds/tap"}])", "/rules/0/sound: no sound"},
        {R"([{"sound": "tap"}])", "/rules/0/on"},
        {R"([{"on": "x", "sound": "tap", "state": "Running"}])", "/rules/0/state"},
        {R"([{"on": "x", "sound": "tap", "volume": 2}])", "/rules/0/volume"},
        {R"([{"on": "x", "sound": "tap", "echo": 1}])", "/rules/0/echo: unknown field"},
        {R"([{"on": "x", "sound": "tap", "gate": "-"}])", "/rules/0/gate: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        // A new set and context for each case, so the first error found belongs to this case and
        // not to an earlier one.
        SoundCueSet set;
        eng::LoadContext ctx;
        EXPECT_FALSE(ReadSoundCues(Cues(c.rules), set, ctx));
        ASSERT_FALSE(ctx.errors().empty());
        EXPECT_NE(ctx.errors().front().find(c.error), std::string::npos) << ctx.errors().front();
    }
}

// Each game event plays its rule's sound, once, when it is raised: nothing is
// polled or guessed from the scene.
TEST_F(SoundCuesTest, GameEventsPlayTheirCues) {
    const char* const sounds[] = {"win", "up", "down", "buy", "pour", "tier", "knock"};
    eng::Audio::SetEnabled(true);
    for (const char* sound : sounds) {
        // Each sound is set up twice under one name: as a file, so that the rule naming it is
        // accepted, and as a loaded clip, so that there is something to play. The clip's content
        // doesn't matter, since the test looks at play counts.
        assets->Write(std::string("sounds/") + sound + ".json",
                      R"({"layers": [{"wave": "sine"}]})");
        eng::SoundClip clip;
        clip.samples.assign(64, 100);
        eng::Audio::Load(sound, clip);
    }
    const std::string cues = Cues(R"([{"on": "game:win", "sound": "win"},
        {"on": "game:gateUp", "sound": "up"}, {"on": "game:gateDown", "sound": "down"},
        {"on": "game:purchase", "sound": "buy"}, {"on": "game:pour", "sound": "pour"},
        {"on": "game:tierUp", "sound": "tier"}, {"on": "game:knock", "sound": "knock"}])");
    eng::Engine& engine = eng::Engine::Get();
    engine.BeginCreate();
    auto* go = engine.CreateObject("cues");
    // The path is set before EndCreate, so the component already has its rules when creation
    // finishes.
    go->AddComponent<SoundCues>()->cues = cues;
    engine.EndCreate();

    struct Case {
        std::function<void()> raise;
        const char* sound;  // null: no sound at all
    };
    // The sign of a gate's change picks its cue: +20 plays "up" and -10 plays "down". A tier
    // change sounds for 0 to 1 but not for a drop from 1 to 0, nor for -1 to 2, although the
    // number rises there.
    const Case cases[] = {
        {[] { GameEvents::Raise(LevelWon{3}); }, "win"},
        {[] {
             GameEvents::Raise(GatePassed{GateSkills::Size, 20, 0.2f});
         },
         "up"},
        {[] {
             GameEvents::Raise(GatePassed{GateSkills::Strength, -10, -0.1f});
         },
         "down"},
        {[] {
             GameEvents::Raise(Purchase{"Income", 100.0f, 2});
         },
         "buy"},
        {[] {
             GameEvents::Raise(BucketFilled{0.5f, 0.05f, 0.0f});
         },
         "pour"},
        {[] {
             GameEvents::Raise(TierChanged{0, 1});
         },
         "tier"},
        {[] {
             GameEvents::Raise(TierChanged{1, 0});
         },
         nullptr},
        {[] {
             GameEvents::Raise(TierChanged{-1, 2});
         },
         nullptr},
        {[] { GameEvents::Raise(KnockBack{1}); }, "knock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound ? c.sound : "(none)");
        // Play counts add up across the cases, so each case is judged by the difference it makes.
        int before[std::size(sounds)];
        for (size_t i = 0; i < std::size(sounds); ++i) before[i] = eng::Audio::PlayCount(sounds[i]);
        c.raise();
        // Every sound is compared, not just the expected one, so a cue that also sets off another
        // fails. The null test comes first because a std::string can't be built from null.
        for (size_t i = 0; i < std::size(sounds); ++i)
            EXPECT_EQ(eng::Audio::PlayCount(sounds[i]) - before[i],
                      c.sound && std::string(c.sound) == sounds[i] ? 1 : 0)
                << sounds[i];
    }
    eng::Destroy(go);
    // A frame is run so that the removal has taken effect before the win is raised.
    SpineTest::Frames(1);
    const int wins = eng::Audio::PlayCount("win");
    GameEvents::Raise(LevelWon{4});
    EXPECT_EQ(eng::Audio::PlayCount("win"), wins) << "a destroyed cue set hears nothing";
}

}  // namespace
