/*
 * Checks how obstacles move: an idle swing tied to the game clock, and the movement that begins
 * with Hit(). SwingRatio is tested alone as a table, then serves as the yardstick for the
 * positions of live movers. Those are bare objects whose fields are set between Make and the first
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TrackFixture.h"
#include "track/ObstacleMovement.h"

namespace {

struct RatioCase {
    float leg;
    double time;
    float ratio;
};
class SwingRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(SwingRatio, RisesFallsAndRepeats) {
    const RatioCase c = GetParam();
    EXPECT_NEAR(ObstacleMovement::SwingRatio(c.leg, c.time), c.ratio, 1e-5);
}

// The ratio climbs from 0 to 1 in one leg and falls back in the next, so it repeats every two
// legs. With a leg of 2, time 3 is halfway down and gives 0.5. A leg of 0 gives 0 rather than a
// division by zero.
INSTANTIATE_TEST_SUITE_P(Table, SwingRatio,
                         ::testing::Values(RatioCase{1, 0, 0}, RatioCase{1, 0.5, 0.5},
                                           RatioCase{1, 1, 1}, RatioCase{1, 1.5, 0.5},
                                           RatioCase{1, 2, 0}, RatioCase{1, 2.25, 0.25},
                                           RatioCase{2, 3, 0.5}, RatioCase{0, 1, 0}));

class Movement : public TrackFixture {
  protected:
    ObstacleMovement* Make(const glm::vec3& at) {
        eng::GameObject* go = eng::Engine::Get().CreateObject("Mover");
        go->transform().SetPosition(at);
        return go->AddComponent<ObstacleMovement>();
    }
};

TEST_F(Movement, IdleSwingFollowsTheGameClockAndKeepsYAndZ) {
    ObstacleMovement* m = Make({1, 0.5f, 4});
    m->hasIdleMovement = true;
    m->target = {2, 0, 0};
    m->targetTime = 1;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 150; ++i) {
        Frame();
        const glm::vec3 p = m->transform().position();
        // target is an offset from the starting place, so x runs from 1 to 1 + 2 = 3. The phase
        // comes from the clock itself, not from when the object was made.
        ASSERT_NEAR(p.x, 1 + 2 * ObstacleMovement::SwingRatio(1, Now()), 1e-4);
        ASSERT_EQ(p.y, 0.5f);
        ASSERT_EQ(p.z, 4.0f);
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_NEAR(lo, 1.0f, 0.05f);
    EXPECT_NEAR(hi, 3.0f, 0.05f);
}

TEST_F(Movement, AfterAHitTheIdleSwingKeepsItsXButFreezesZ) {
    ObstacleMovement* m = Make({0, 0, 0});
    m->hasIdleMovement = true;
    m->target = {2, 0, 4};
    m->targetTime = 1;
    RunFor(0.5f);
    m->Hit();
    const float z = m->transform().position().z;
    // Makes sure z had really moved before the hit; otherwise the frozen value below would prove
    // nothing.
    EXPECT_GT(z, 1.0f);
    RunFor(0.7f);
    EXPECT_EQ(m->transform().position().z, z);
    EXPECT_NEAR(m->transform().position().x, 2 * ObstacleMovement::SwingRatio(1, Now()), 1e-4);
}

TEST_F(Movement, HitRunGoesForwardUntilItLeavesItsBand) {
    ObstacleMovement* m = Make({0, 0, 10});
    m->hasHitMovement = true;
    m->movementDir = {0, 0, 5};
    m->movementSpeedZ = 2;
    Frame();
    m->Hit();
    // The band is 5 long and the speed 2, so the run lasts 2.5 s: at 2.4 s it stands near 14.8,
    // still inside.
    RunFor(2.4f);
    EXPECT_FALSE(m->isDistanceComplete);
    EXPECT_NEAR(m->transform().position().z, 10 + 2 * 2.4f, 0.1f);
    RunFor(0.3f);
    EXPECT_TRUE(m->isDistanceComplete);
    const float z = m->transform().position().z;
    // The run ends on the frame that passes the edge and is not pulled back to it, so z rests
    // slightly beyond 15.
    EXPECT_GT(z, 15.0f);
    EXPECT_LT(z, 15.1f);
    RunFor(1.0f);
    EXPECT_EQ(m->transform().position().z, z);
}

TEST_F(Movement, SwingAfterAHitGoesToAWorldCoordinate) {
    ObstacleMovement* m = Make({-1, 0, 0});
    m->hasHitMovement = true;
    // x is a world coordinate here, unlike target: from -1 the swing reaches 3, where an offset
    // would give 2.
    m->movementDir = {3, 0, 100};
    m->movementTimeX = 0.5f;
    Frame();
    m->Hit();
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 90; ++i) {
        Frame();
        lo = std::min(lo, m->transform().position().x);
        hi = std::max(hi, m->transform().position().x);
    }
    EXPECT_NEAR(lo, -1.0f, 0.1f);
    EXPECT_NEAR(hi, 3.0f, 0.1f);
}

TEST_F(Movement, TakenObstacleAndObstacleWithoutTargetStayPut) {
    ObstacleMovement* taken = Make({0, 0, 0});
    taken->hasIdleMovement = true;
    taken->target = {2, 0, 0};
    taken->targetTime = 1;
    taken->isTaked = true;
    ObstacleMovement* still = Make({5, 0, 0});
    still->hasIdleMovement = true;
    still->targetTime = 1;
    RunFor(0.5f);
    EXPECT_EQ(taken->transform().position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(still->transform().position(), glm::vec3(5, 0, 0));
}

}  // namespace
