// The wiped trail through a soap patch: a point every spacing along the blade's
// way while on soap, a new run after leaving it, the oldest points let go.
#include <gtest/gtest.h>

#include "effects/SoapLook.h"

namespace {

TEST(WipeTrail, PointsFollowTheBladeOnSoapInRuns) {
    WipeTrail trail;
    for (int i = 0; i <= 40; ++i) trail.Track(true, {0.0f, 0.01f, i * 0.05f}, 1.2f);
    // Two metres in 5 cm steps: a point every spacing.
    EXPECT_EQ(trail.points().size(), size_t(2.0f / WipeTrail::kSpacing) + 1);
    EXPECT_FALSE(trail.points().front().joins);
    EXPECT_TRUE(trail.points().back().joins);
    EXPECT_FLOAT_EQ(trail.points().back().width, 1.2f);

    trail.Track(false, {}, 1.2f);  // off the patch
    trail.Track(true, {0.0f, 0.01f, 2.02f}, 1.2f);
    EXPECT_FALSE(trail.points().back().joins);  // the next patch starts its own run
}

TEST(WipeTrail, TheOldestPointsGoFirst) {
    WipeTrail trail;
    for (size_t i = 0; i < WipeTrail::kMostPoints + 10; ++i)
        trail.Track(true, {0.0f, 0.0f, float(i)}, 1.0f);
    EXPECT_EQ(trail.points().size(), WipeTrail::kMostPoints);
    EXPECT_FLOAT_EQ(trail.points().back().at.z, float(WipeTrail::kMostPoints + 9));
}

}  // namespace
