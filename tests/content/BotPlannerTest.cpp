// The bot's line on small made-up tracks: onto soap, through the better gate,
// around obstacles, into a bucket only with soap to pour, onto the debris.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/BotPlanner.h"

namespace {

using sudsrun::BotPlanner;
using sudsrun::BotPlayerState;
using sudsrun::BotThing;
using sudsrun::BotThingKind;

// Builds a box on the road, x across and z along, standing from 0 to 1 in height. It has to be
// marked live, because the planner passes over things that are not.
BotThing Thing(BotThingKind kind, float x0, float x1, float z0, float z1) {
    BotThing t;
    t.kind = kind;
    t.min = {x0, 0.0f, z0};
    t.max = {x1, 1.0f, z1};
    t.live = true;
    return t;
}

// The gate is 0.4 deep with z in its middle. A negative value takes away from the player.
BotThing Gate(float x0, float x1, float z, int value) {
    BotThing t = Thing(BotThingKind::Gate, x0, x1, z - 0.2f, z + 0.2f);
    t.gateValue = value;
    return t;
}

// The soap is of the Size kind; a test that needs another kind changes it afterwards.
BotThing Soap(float x0, float x1, float z0, float z1) {
    BotThing t = Thing(BotThingKind::Soap, x0, x1, z0, z1);
    t.soapType = SoapGroundType::Size;
    return t;
}

// At 10 forward and 8 sideways the player can shift 0.8 m for each metre of road, so a thing 10 m
// ahead leaves 8 m of sideways reach, the full width between the clamps at -4 and 4. Without soap,
// column 0 has the Null kind, as an empty column should not look like Size soap.
BotPlayerState Player(float soap = 0.0f) {
    BotPlayerState p;
    p.forwardSpeed = 10.0f;
    p.sideSpeed = 8.0f;
    p.xClamp = 4.0f;
    p.halfSize = {0.5f, 1.0f, 0.5f};
    p.soapAmounts[0] = soap;
    p.soapTypes[0] = soap > 0.0f ? SoapGroundType::Size : SoapGroundType::Null;
    return p;
}

// Where the planned line is when it reaches world z.
float LineAt(const BotPlanner& planner, float z) {
    // Slices are counted from z 0, and a z beyond the plan reads its last slice. Call it only
    // after Plan has filled the line: an empty one would give index -1.
    const int k = std::min(int(z / planner.SliceDepth()), int(planner.Line().size()) - 1);
    return planner.Line()[size_t(k)];
}

// One road, and the range that the line is held against at one z. The bounds themselves pass in
// both modes, so a line that just touches the edge of an obstacle's range is accepted.
struct Case {
    const char* name;
    std::vector<BotThing> things;
    float soap;          // the player's column 0
    float z;             // where to look at the line
    float lo, hi;        // the line's x must lie in [lo, hi] there
    bool inside = true;  // or, when false, must stay out of (lo, hi)
};

class PlannerLine : public ::testing::TestWithParam<Case> {};

TEST_P(PlannerLine, ChoosesTheGoodSide) {
    const Case& c = GetParam();
    BotPlanner planner;
    // The planner is new for each case, so no line from an earlier plan can influence this one.
    planner.Plan(Player(c.soap), c.things, 0.0);
    const float x = LineAt(planner, c.z);
    if (c.inside) {
        EXPECT_GE(x, c.lo) << c.name;
        EXPECT_LE(x, c.hi) << c.name;
    } else {
        EXPECT_TRUE(x <= c.lo || x >= c.hi) << c.name << ": x " << x;
    }
}

// Most ranges are the thing's footprint widened by the player's half width of 0.5: an obstacle
// from -1.5 to 1.5 must be missed by a centre outside -2 to 2, and a gate from 1 to 4 is entered
// from 0.5 on, with the clamp at 4 ending the range. Soap is different, because it counts under
// the player's centre: a patch from -3.5 to -1.5 gives a range drawn in by 0.05 at each side.
INSTANTIATE_TEST_SUITE_P(
    Content, PlannerLine,
    ::testing::Values(Case{"around an obstacle in the middle",
                           {Thing(BotThingKind::Obstacle, -1.5f, 1.5f, 10.0f, 10.8f)},
                           0.0f,
                           10.4f,
                           -2.0f,
                           2.0f,
                           false},
                      Case{"around an obstacle on the right",
                           {Thing(BotThingKind::Obstacle, 0.0f, 4.0f, 10.0f, 10.8f)},
                           0.0f,
                           10.4f,
                           -0.5f,
                           4.5f,
                           false},
                      Case{"through the better of two gates",
                           {Gate(-4.0f, -1.0f, 12.0f, 10), Gate(1.0f, 4.0f, 12.0f, 30)},
                           0.0f,
                           12.0f,
                           0.5f,
                           4.0f},
                      Case{"away from a gate that takes away",
                           {Gate(-2.4f, 2.4f, 12.0f, -20)},
                           0.0f,
                           12.0f,
                           -2.9f,
                           2.9f,
                           false},
                      Case{"onto a soap ground on the left",
                           {Soap(-3.5f, -1.5f, 8.0f, 20.0f)},
                           0.0f,
                           15.0f,
                           -3.45f,
                           -1.55f},
                      Case{"into a bucket with soap to pour",
                           {Thing(BotThingKind::Bucket, 2.2f, 3.8f, 14.0f, 15.6f)},
                           0.8f,
                           14.8f,
                           1.7f,
                           4.0f},
                      Case{"onto the soap debris",
                           {Thing(BotThingKind::Debris, -3.5f, -2.5f, 14.0f, 15.0f)},
                           0.0f,
                           14.5f,
                           -4.0f,
                           -2.0f},
                      Case{"soap beside an obstacle: never the obstacle",
                           {Soap(1.0f, 4.0f, 6.0f, 24.0f),
                            Thing(BotThingKind::Obstacle, 0.0f, 4.0f, 12.0f, 12.8f)},
                           0.0f,
                           12.4f,
                           -0.5f,
                           4.5f,
                           false},
                      Case{"soap beside an obstacle: back onto the soap after it",
                           {Soap(1.0f, 4.0f, 6.0f, 24.0f),
                            Thing(BotThingKind::Obstacle, 0.0f, 4.0f, 12.0f, 12.8f)},
                           0.0f,
                           20.0f,
                           1.05f,
                           3.95f}));

TEST(Planner, NoSoapNoDetourToABucket) {
    BotPlanner planner;
    const std::vector<BotThing> things{Thing(BotThingKind::Bucket, 2.2f, 3.8f, 14.0f, 15.6f)};
    planner.Plan(Player(0.0f), things, 0.0);
    // The whole line has to stay straight, not just the part beside the bucket, so a swerve that
    // returns in time fails too.
    for (float x : planner.Line()) EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST(Planner, OtherKindOfSoapIsAvoidedWhileCarryingSoap) {
    // Column 0 holds size soap: strength soap would fill column 1 and halve the average.
    BotPlanner planner;
    // The helper makes Size soap, so the kind is changed before planning. The patch covers the
    // middle of the road, where a line that ignored it would run.
    BotThing strength = Soap(-1.0f, 1.0f, 4.0f, 12.0f);
    strength.soapType = SoapGroundType::Strength;
    planner.Plan(Player(0.8f), {strength}, 0.0);
    // The patch ends at 1 on both sides; 0.95 lets the line graze its edge by 0.05.
    EXPECT_GT(std::abs(LineAt(planner, 8.0f)), 0.95f);  // the ground ray stays off it
}

TEST(Planner, SpentThingsAreIgnored) {
    BotPlanner planner;
    // The obstacle spans the player's whole range from -4 to 4, so there would be no way round it
    // if it still counted. Once it is spent, the target stays straight ahead.
    BotThing obstacle = Thing(BotThingKind::Obstacle, -4.0f, 4.0f, 10.0f, 10.8f);
    obstacle.live = false;
    const float target = planner.Plan(Player(), {obstacle}, 0.0);
    EXPECT_FLOAT_EQ(target, 0.0f);
}

}  // namespace
