/*
 * Checks a value that can be a constant, a random range or a curve times a multiplier, and the
 * keyed curve beneath it. Evaluate takes a time and a random pick: a range uses the pick, a curve
 * uses the time, and a constant ignores both. Reading as a constant works in each mode, whereas
 * SetConstant discards the earlier mode and its keys. The last test reads the same forms from
 * JSON.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include "platform/media/MinMaxCurve.h"

using namespace eng;

namespace {

// Peaks at 1, so a curve built from it with multiplier 12 tops out at 12.
AnimationCurve Ramp() {
    return AnimationCurve{{0.0f, 0.0f}, {1.0f, 1.0f}};
}

TEST(MinMaxCurve, ReadAsConstantAndWriteBackTurnsItConstant) {
    struct Case {
        const char* name;
        MinMaxCurve value;
        CurveMode mode;
        float asConstant;
    };
    const Case cases[] = {
        {"constant", MinMaxCurve(7.0f), CurveMode::Constant, 7.0f},
        {"range reads its upper end", MinMaxCurve::Range(2.0f, 9.0f), CurveMode::TwoConstants,
         9.0f},
        {"curve reads its multiplier", MinMaxCurve::FromCurve(12.0f, Ramp()), CurveMode::Curve,
         12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const and SetConstant changes the value, so each case works on a copy.
        MinMaxCurve v = c.value;
        EXPECT_EQ(v.mode(), c.mode);
        EXPECT_FLOAT_EQ(v.AsConstant(), c.asConstant);
        v.SetConstant(3.5f);
        EXPECT_EQ(v.mode(), CurveMode::Constant);
        EXPECT_EQ(v.curve().length(), 0) << "no keys left to copy";
        EXPECT_FLOAT_EQ(v.AsConstant(), 3.5f);
        // A constant evaluates to itself everywhere, whatever the random pick.
        EXPECT_FLOAT_EQ(v.Evaluate(0.0f, 0.0f), 3.5f);
        EXPECT_FLOAT_EQ(v.Evaluate(0.7f, 1.0f), 3.5f);
    }
}

TEST(MinMaxCurve, EvaluatesEachMode) {
    struct Case {
        const char* name;
        MinMaxCurve value;
        // The lerp field is the random pick; in range cases it chooses between the ends and t has
        // no effect.
        float t, lerp, expected;
    };
    // A tent that rises to 1 at 0.5 and falls back to 0. With multiplier 4, time 0.25 lies halfway
    // up and gives 0.5 * 4 = 2. A range of 2 to 10 with pick 0.5 gives 2 + 8 * 0.5 = 6, and a pick
    // of 3 is held at 1, giving 10.
    AnimationCurve bump{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    const Case cases[] = {
        {"range low", MinMaxCurve::Range(2, 10), 0.3f, 0.0f, 2.0f},
        {"range mid", MinMaxCurve::Range(2, 10), 0.3f, 0.5f, 6.0f},
        {"range clamps pick", MinMaxCurve::Range(2, 10), 0.3f, 3.0f, 10.0f},
        {"curve start", MinMaxCurve::FromCurve(4, bump), 0.0f, 0.5f, 0.0f},
        {"curve between keys", MinMaxCurve::FromCurve(4, bump), 0.25f, 0.5f, 2.0f},
        {"curve peak", MinMaxCurve::FromCurve(4, bump), 0.5f, 0.5f, 4.0f},
        {"curve held after last key", MinMaxCurve::FromCurve(4, bump), 2.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.value.Evaluate(c.t, c.lerp), c.expected);
    }
    EXPECT_FLOAT_EQ(MinMaxCurve::FromCurve(4, bump).MaxValue(), 4.0f);
    // The ends are given in reverse, so MaxValue must compare them and not just return the second.
    EXPECT_FLOAT_EQ(MinMaxCurve::Range(9, 3).MaxValue(), 9.0f);
}

TEST(AnimationCurve, KeysStaySortedWhateverTheInsertOrder) {
    AnimationCurve c;
    c.AddKey(1.0f, 10.0f);
    c.AddKey(0.0f, 0.0f);
    c.AddKey(0.5f, 20.0f);
    ASSERT_EQ(c.length(), 3);
    // In insertion order the middle key would be the one at time 0.
    EXPECT_FLOAT_EQ(c.keys()[1].time, 0.5f);
    // Halfway between (0.5, 20) and (1, 10), hence 15. Keys left unsorted would pair the wrong
    // neighbours.
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 15.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

// Curve keys may be pairs or objects, and a curve without a multiplier gets 1. For rejected input
// the mode and constant columns are not looked at.
TEST(MinMaxCurve, ReadsFromJson) {
    struct Case {
        const char* json;
        bool ok;
        CurveMode mode;
        float asConstant;
    };
    const Case cases[] = {
        {"12", true, CurveMode::Constant, 12},
        {"[1, 4]", true, CurveMode::TwoConstants, 4},
        {R"({"constant": 3})", true, CurveMode::Constant, 3},
        {R"({"min": 1, "max": 2})", true, CurveMode::TwoConstants, 2},
        {R"({"curve": [[0, 0], [1, 1]], "multiplier": 20})", true, CurveMode::Curve, 20},
        {R"({"curve": [{"time": 0, "value": 1}]})", true, CurveMode::Curve, 1},
        {"[1, 2, 3]", false, CurveMode::Constant, 0},
        {R"("fast")", false, CurveMode::Constant, 0},
        {R"({"curve": [[0]]})", false, CurveMode::Constant, 0},
        {R"({"min": 1})", false, CurveMode::Constant, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LoadContext ctx("x.json");
        // No accepted case yields -1, so it shows whether a failed read touched the field, even if
        // it only reset it to 0.
        MinMaxCurve v(-1.0f);
        const bool ok = FieldCodec<MinMaxCurve>::Read(nlohmann::json::parse(c.json), v, ctx);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(ctx.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(v.mode(), c.mode);
            EXPECT_FLOAT_EQ(v.AsConstant(), c.asConstant);
        } else {
            EXPECT_FLOAT_EQ(v.AsConstant(), -1.0f) << "a bad value leaves the field alone";
        }
    }
}

}  // namespace
