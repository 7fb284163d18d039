/*
 * Tests the static helpers of GameManagerBase that limit an angle, turn it into signed form and
 * read the pointer. The two angle helpers run on tables of values and need no engine. The pointer
 * test uses the engine fixture, because it queues input and samples it before reading the
 * position.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "framework/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/services/Input.h"

namespace {

// Limits may be negative, while the expected angle is written from 0 to 360, so the limit -15
// comes back as 345.
struct ClampCase {
    float angle, min, max, expected;
};

class ClampAngleTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleTest, KeepsTheAngleBetweenTheLimitsOnTheCircle) {
    const ClampCase c = GetParam();
    EXPECT_FLOAT_EQ(GameManagerBase::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
}

// For example, 300 is the same direction as -60, which lies below -15, so the result is -15
// written as 345.
INSTANTIATE_TEST_SUITE_P(Cases, ClampAngleTest,
                         ::testing::Values(ClampCase{30, -15, 15, 15},    // past the upper limit
                                           ClampCase{300, -15, 15, 345},  // past the lower limit
                                           ClampCase{355, -15, 15, 355},  // inside, left of 0
                                           ClampCase{-5, -15, 15, 355},  // negative in, wrapped out
                                           ClampCase{10, -15, 15, 10},   // inside, right of 0
                                           ClampCase{370, -15, 15, 10},  // a full turn more
                                           ClampCase{-30, -15, 15,
                                                     345},  // negative past the lower limit
                                           ClampCase{100, 20, 60, 60},  // both limits on one side
                                           ClampCase{5, 20, 60, 20}));

struct ConvertCase {
    float in, out;
};

class ConvertAngleTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertAngleTest, TakesOff360AboveAHalfTurn) {
    EXPECT_FLOAT_EQ(GameManagerBase::ConvertAngle(GetParam().in), GetParam().out);
}

// 360 is taken off once, and only above 180: exactly 180 stays and 180.5 becomes -179.5. An input
// of 720 therefore gives 360, not 0.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertAngleTest,
                         ::testing::Values(ConvertCase{270, -90}, ConvertCase{180, 180},
                                           ConvertCase{180.5f, -179.5f}, ConvertCase{-90, -90},
                                           ConvertCase{720, 360}));

class GetMousePositionTest : public EngineFixture {};

TEST_F(GetMousePositionTest, GivesThePointerAsFractionsOfTheScreen) {
    eng::Input::QueuePointerDown({540, 960});
    // The queued event has to be sampled before the position is read. The expected halves
    // correspond to a screen of 1080 by 1920: 540 / 1080 and 960 / 1920.
    eng::Input::Sample();
    EXPECT_EQ(GameManagerBase::GetMousePosition(), glm::vec2(0.5f, 0.5f));
    eng::Input::QueuePointerMove({270, 1920});
    eng::Input::Sample();
    EXPECT_EQ(GameManagerBase::GetMousePosition(), glm::vec2(0.25f, 1.0f));
}

}  // namespace
