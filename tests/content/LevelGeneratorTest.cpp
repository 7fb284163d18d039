// The level generator: the same seed draws the same source; what it accepts
// builds, validates, is won by the bot within the length band and brings in the
// mechanics of its difficulty; a level that cannot pass is refused; bad seeds
// and difficulties are clear errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "framework/EX_Level.h"
#include "platform/services/StorePrefs.h"
#include "tools/LevelGenerator.h"
#include "tools/LevelProof.h"
#include "tools/LevelSource.h"

namespace content {
namespace {

// The kinds of thing a source places, and its walls.
std::set<std::string> Kinds(const std::string& text, int& walls) {
    std::set<std::string> kinds;
    walls = 0;
    const auto root = nlohmann::json::parse(text);
    for (const auto& seg : root["track"])
        for (const auto& [key, value] : seg.items()) {
            if (key == "ground" || key == "length" || key == "width" || key == "fill" ||
                key == "swing" || key == "time" || key == "delay" || key == "count" ||
                key == "every")
                continue;
            kinds.insert(key);
            if (key == "wall") ++walls;
            if (key == "gates")
                for (const auto& [lane, gate] : value.items())
                    if (gate.get<std::string>().find('-') != std::string::npos) kinds.insert("cut");
        }
    return kinds;
}

TEST(LevelGeneratorDraw, SameSeedSameSourceAndSeedsDiffer) {
    for (int d : {1, 6, 10}) {
        EXPECT_EQ(sudsrun::DrawLevelSource(42, d), sudsrun::DrawLevelSource(42, d)) << d;
        EXPECT_NE(sudsrun::DrawLevelSource(42, d), sudsrun::DrawLevelSource(43, d)) << d;
    }
    EXPECT_NE(sudsrun::DrawLevelSource(42, 3), sudsrun::DrawLevelSource(42, 4));
}

class LevelGeneratorTest : public ContentTest {};

// One accepted level per difficulty: it builds, validates, is won by the bot
// again when proven on its own, and has what its difficulty brings in and
// nothing that comes later.
TEST_F(LevelGeneratorTest, AcceptedLevelsBuildValidateAndAreWon) {
    ASSERT_TRUE(Start(0));
    struct Case {
        int difficulty;
        std::vector<std::string> has, lacks;
        int walls;
    };
    const std::vector<Case> cases = {
        {1, {"soap", "bucket"}, {"gates", "obstacles", "moving", "trap", "dirt", "money"}, 0},
        {2, {"gates"}, {"cut", "obstacles", "moving", "trap", "dirt"}, 0},
        {3, {"gates", "cut"}, {"obstacles", "moving", "trap", "dirt"}, 0},
        {4, {"obstacles"}, {"moving", "trap", "dirt"}, 0},
        {5, {}, {"dirt", "money"}, 0},
        {6, {"dirt"}, {"money"}, 0},
        {7, {}, {"money"}, 1},
        {8, {}, {"money"}, 2},
        {9, {"money"}, {}, 2},
        {10, {}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        sudsrun::GeneratedLevel g;
        const eng::Error error =
            sudsrun::GenerateLevel(20 + unsigned(c.difficulty), c.difficulty, g);
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_TRUE(g.proof.passed);
        EXPECT_GE(g.proof.bot.seconds, sudsrun::kShortestLevelSeconds);
        EXPECT_LE(g.proof.bot.seconds, sudsrun::kLongestLevelSeconds);
        if (g.proof.baseline.earned > 0.0f) {
            EXPECT_GE(g.proof.bot.earned, 2.0f * g.proof.baseline.earned);
        }

        // The accepted text parses (walls keep their distance from buckets),
        // builds and validates, and passes again on its own.
        sudsrun::LevelSource source;
        std::vector<std::string> errors;
        ASSERT_TRUE(sudsrun::ParseLevelSource("levels/src/drawn.json", g.source, source, errors))
            << (errors.empty() ? "" : errors.front());
        auto level = sudsrun::MakeLevel(source, errors);
        ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front());
        const sudsrun::Proof again = sudsrun::ProveLevel(level);
        EXPECT_TRUE(again.passed) << again.why;
        EXPECT_TRUE(again.bot.won);
        EXPECT_EQ(again.bot.frames, g.proof.bot.frames);

        int walls = 0;
        const std::set<std::string> kinds = Kinds(g.source, walls);
        for (const std::string& k : c.has) EXPECT_TRUE(kinds.count(k)) << k;
        for (const std::string& k : c.lacks) EXPECT_FALSE(kinds.count(k)) << k;
        if (c.difficulty == 5) {
            EXPECT_TRUE(kinds.count("moving") || kinds.count("trap"));
        }
        EXPECT_EQ(walls, c.walls);
    }
}

TEST_F(LevelGeneratorTest, SameSeedSameAcceptedLevelAndTheSaveIsUntouched) {
    ASSERT_TRUE(Start(0));
    eng::Prefs::SetInt("level", 4);
    eng::Prefs::SetFloat("Money", 123.0f);
    sudsrun::GeneratedLevel a, b;
    ASSERT_EQ(sudsrun::GenerateLevel(7, 8, a), "");
    ASSERT_EQ(sudsrun::GenerateLevel(7, 8, b), "");
    EXPECT_EQ(a.source, b.source);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.proof.bot.frames, b.proof.bot.frames);
    EXPECT_EQ(a.proof.bot.earned, b.proof.bot.earned);
    // The plays ran on a store of their own.
    EXPECT_EQ(eng::Prefs::GetInt("level", 0), 4);
    EXPECT_EQ(eng::Prefs::GetFloat("Money", 0.0f), 123.0f);
}

// A level too short for the band is refused, as is one that cannot build.
TEST_F(LevelGeneratorTest, ProofRefusesWhatCannotPass) {
    ASSERT_TRUE(Start(0));
    const std::string shortRoad = R"({"name": "Short", "purpose": "Too short.", "theme": "meadow",
        "track": [{"ground": 4, "soap": {"centre": "size"}, "length": 6},
                  {"ground": 6, "finish": true}, {"runout": [10]}]})";
    sudsrun::LevelSource source;
    std::vector<std::string> errors;
    ASSERT_TRUE(sudsrun::ParseLevelSource("levels/src/short.json", shortRoad, source, errors));
    auto level = sudsrun::MakeLevel(source, errors);
    ASSERT_TRUE(level);
    const sudsrun::Proof p = sudsrun::ProveLevel(level);
    EXPECT_FALSE(p.passed);
    EXPECT_NE(p.why.find("band"), std::string::npos) << p.why;

    source.theme = "no_such_theme";
    errors.clear();
    EXPECT_FALSE(sudsrun::MakeLevel(source, errors));
    EXPECT_FALSE(errors.empty());
}

TEST_F(LevelGeneratorTest, BadDifficultyIsAClearError) {
    ASSERT_TRUE(Start(0));
    sudsrun::GeneratedLevel g;
    for (int d : {0, 11, -3}) {
        const eng::Error error = sudsrun::GenerateLevel(1, d, g);
        EXPECT_NE(error.find("1 to 10"), std::string::npos) << error;
    }
}

TEST(LevelGeneratorOptions, BadSeedsAndDifficultiesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the error; empty when the line is good
    };
    const std::vector<Case> cases = {
        {{"--generate-level", "12", "out.json"}, ""},
        {{"--generate-level", "12", "--difficulty", "3", "-"}, ""},
        {{"--generate-level", "4294967295", "out.json", "--difficulty", "10"}, ""},
        {{"--generate-level", "abc", "out.json"}, "seed"},
        {{"--generate-level", "-1", "out.json"}, "seed"},
        {{"--generate-level", "4294967296", "out.json"}, "seed"},
        {{"--generate-level", "12"}, "output file"},
        {{"--generate-level", "12", "out.json", "--difficulty", "0"}, "1 to 10"},
        {{"--generate-level", "12", "out.json", "--difficulty", "11"}, "1 to 10"},
        {{"--generate-level", "12", "out.json", "--difficulty", "2.5"}, "1 to 10"},
        {{"--difficulty", "3"}, "--generate-level"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {"sudsrun"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::vector<char*> ptrs;
        for (std::string& a : argv) ptrs.push_back(a.data());
        sudsrun::Options o;
        const std::string err = sudsrun::ParseOptions(int(ptrs.size()), ptrs.data(), o);
        if (c.says.empty()) {
            EXPECT_EQ(err, "") << c.args[1];
            EXPECT_TRUE(o.generateSeed);
        } else {
            EXPECT_NE(err.find(c.says), std::string::npos) << c.args[1] << ": " << err;
        }
    }
}

}  // namespace
}  // namespace content
