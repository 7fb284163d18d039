/*
 * Checks delayed steps that run on game time, driven by hand-made frames. A test asks the
 * EX_TimeManager for a delay and then ticks the engine; the callback records that it ran through
 * local variables captured by reference, which must therefore stay alive until the last frame.
 * Time scale stretches, shortens or stops the wait, and several waits can be pending together.
 */
#include "SpineFixture.h"
#include "framework/EX_TimeManager.h"

using eng::Engine;

namespace {

class TimeManagerTest : public SpineTest {
  protected:
    // Runs frames of `dt` real seconds until `done` or `limit` real seconds; returns the real time
    // taken.
    static float RealSecondsUntil(const bool& done, float dt, float limit) {
        float t = 0.0f;
        while (!done && t < limit) {
            Engine::Get().Tick(dt);
            t += dt;
        }
        return t;
    }
};

// Asking for the instance is enough to set the rate; no frame has to run first.
TEST_F(TimeManagerTest, FixesTheFrameRateAtCreation) {
    EX_TimeManager::Instance();
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
}

struct DelayCase {
    float seconds, timeScale, expectedReal;
};

class TimeManagerDelayTest : public TimeManagerTest,
                             public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TimeManagerDelayTest, RunsItsStepOnceAfterThatMuchGameTime) {
    const DelayCase c = GetParam();
    eng::Time::SetTimeScale(c.timeScale);
    int runs = 0;
    bool done = false;
    EX_TimeManager::Instance()->Delay(c.seconds, [&] {
        ++runs;
        done = true;
    });
    const float real = RealSecondsUntil(done, 0.01f, 5.0f);
    // The wait ends on a whole frame of 0.01 s, so the tolerance is one and a half frames. At
    // scale 3, one game second takes 1 / 3 = 0.333 real seconds and ends on a frame near 0.34.
    EXPECT_NEAR(real, c.expectedReal, 0.015f);
    // Further frames after the first run would reveal a step that repeats.
    Frames(50, 0.01f);
    EXPECT_EQ(runs, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeManagerDelayTest,
                         ::testing::Values(DelayCase{0.5f, 1, 0.5f}, DelayCase{1, 1, 1},
                                           DelayCase{1, 3, 0.333f}, DelayCase{1, 0.5f, 2}));

TEST_F(TimeManagerTest, StandsStillWhileTimeIsFrozen) {
    bool done = false;
    EX_TimeManager::Instance()->Delay(0.2f, [&] { done = true; });
    // Half of the 0.2 s passes here. The 200 frozen frames add nothing, and the last 11 bring the
    // total to 0.21, one frame beyond the target so that float rounding cannot decide the result.
    Frames(10, 0.01f);
    eng::Time::SetTimeScale(0.0f);
    Frames(200, 0.01f);
    EXPECT_FALSE(done);
    eng::Time::SetTimeScale(1.0f);
    Frames(11, 0.01f);
    EXPECT_TRUE(done);
}

TEST_F(TimeManagerTest, SeveralDelaysRunTogetherEachAtItsOwnTime) {
    std::vector<std::pair<int, float>> order;
    EX_TimeManager* tm = EX_TimeManager::Instance();
    // The longer delay is asked for first, so the recorded order shows that the due time decides
    // and not the order of the calls.
    tm->Delay(1.0f, [&] { order.push_back({1, eng::Time::time()}); });
    tm->Delay(0.5f, [&] { order.push_back({0, eng::Time::time()}); });
    Frames(120, 0.01f);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].first, 0);
    EXPECT_NEAR(order[0].second, 0.5f, 0.015f);
    EXPECT_EQ(order[1].first, 1);
    EXPECT_NEAR(order[1].second, 1.0f, 0.015f);
}

}  // namespace
