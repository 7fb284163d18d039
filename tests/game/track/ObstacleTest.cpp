/*
 * Drives a player into obstacles by moving its transform and checks what the contact does. The hit
 * count lives in the player's run, so hits on different obstacles add up, and the third clears the
 * count and sinks the obstacle that took it. Touch needs the previous knock-back to be over, so
 * time is run on between hits.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "platform/physics/Collider.h"
#include "track/Obstacle.h"
#include "track/ObstacleMovement.h"

namespace {

class ObstacleTest : public TrackFixture {
  protected:
    // Leaves the obstacle the player stands in and comes back once the knock-back is over.
    void Touch(const glm::vec3& at) {
        player->transform().SetPosition(at + glm::vec3(0, 0, -6));
        RunFor(0.1f);
        player->transform().SetPosition(at);
        Frame(2);
    }
    static bool Live(Obstacle* o) { return o->GetComponent<eng::Collider>()->enabled(); }
};

TEST_F(ObstacleTest, ThirdHitAcrossObstaclesSinksTheOneJustHit) {
    MakeLevelPlayer({0, 0, -6});
    Obstacle* a = SpawnComponent<Obstacle>("templates/track/obstacle.json", {0, 0, 0});
    Obstacle* b = SpawnComponent<Obstacle>("templates/track/obstacle.json", {0, 0, 30});
    Touch({0, 0, 0});
    EXPECT_EQ(player->Run().Knocks(), 1);
    RunFor(0.6f);
    Touch({0, 0, 0});
    EXPECT_EQ(player->Run().Knocks(), 2);
    RunFor(0.6f);
    Touch({0, 0, 30});
    EXPECT_EQ(player->Run().Knocks(), 0);
    EXPECT_TRUE(Live(a));
    EXPECT_FALSE(Live(b));
    // By 1.05 s after the third hit the obstacle has finished sinking to y = -10; the one hit
    // twice stays at its height.
    RunFor(1.05f);
    EXPECT_NEAR(b->transform().position().y, -10.0f, 1e-4);
    EXPECT_EQ(a->transform().position().y, 0.0f);
}

TEST_F(ObstacleTest, MovingObstacleIsMarkedHitByThePlayersTouchAndRunsOn) {
    MakeLevelPlayer({20, 0, -6});
    auto* m = SpawnComponent<ObstacleMovement>("templates/track/obstacle_moving.json", {0, 0, 0});
    Frame(2);
    EXPECT_FALSE(m->isHit);
    // The obstacle moves, so its current x is read just before the touch is aimed at it. The
    // player waits at x = 20 until then.
    const float x = m->transform().position().x;
    Touch({x, 0, 0});
    EXPECT_TRUE(m->isHit);
    EXPECT_EQ(player->Run().Knocks(), 1);
    const float z = m->transform().position().z;
    RunFor(0.5f);
    EXPECT_NEAR(m->transform().position().z, z + 0.5f * m->movementSpeedZ, 0.15f);
}

}  // namespace
