/*
 * Moves rigidbodies with Step and checks the position, velocity and contact events that come out.
 * A step lasts 0.02 seconds, so a speed of 50 covers one unit and the expected values can be
 * worked out by hand. A table covers the constraint flags; separate tests cover kinematic bodies,
 * rotation, child colliders, slopes, push-out, gravity and non-finite input. The helpers Make,
 * Body, Box and Listen come from the fixture, and TakeLog returns the events that Listen recorded.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "platform/media/Primitives.h"

using namespace eng;
using physics_test::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {};

// expectMoved does double duty. Its ones and zeros are the distances moved, and times 50 they are
// the velocity that must be left, so FreezeXZ expects a move of (0, 1, 0) and a velocity of (0,
// 50, 0).
struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    glm::vec3 expectMoved;  // after one step at velocity (50, 50, 50)
};
void PrintTo(const FreezeCase& c, std::ostream* os) {
    *os << c.name;
}

class FreezeTest : public RigidbodyTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesStayPutAndLoseTheirVelocity) {
    GameObject* go = Make("body", {0, 0, 0});
    Rigidbody* b = Body(go);
    b->constraints = GetParam().constraints;
    b->velocity = {50, 50, 50};
    Step();
    const glm::vec3 p = go->transform().position();
    EXPECT_NEAR(p.x, GetParam().expectMoved.x, 1e-5f);
    EXPECT_NEAR(p.y, GetParam().expectMoved.y, 1e-5f);
    EXPECT_NEAR(p.z, GetParam().expectMoved.z, 1e-5f);
    // Compared exactly: a free axis must keep its 50 untouched and a frozen one must be zero, not
    // merely small.
    EXPECT_EQ(b->velocity, GetParam().expectMoved * 50.0f);
}

// Flags combine with the | operator. Freezing rotation must leave linear motion alone, which is
// why FreezeRotationOnly expects the same as None.
INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeTest,
    ::testing::Values(
        FreezeCase{"None", RigidbodyConstraints::None, {1, 1, 1}},
        FreezeCase{"FreezeRotationOnly", RigidbodyConstraints::FreezeRotation, {1, 1, 1}},
        FreezeCase{"FreezeRotationAndHeight",
                   RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY,
                   {1, 0, 1}},
        FreezeCase{"FreezeXZ",
                   RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
                   {0, 1, 0}},
        FreezeCase{"FreezePosition", RigidbodyConstraints::FreezePosition, {0, 0, 0}},
        FreezeCase{"FreezeAll", RigidbodyConstraints::FreezeAll, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The body overlaps the wall by half a unit and also has a velocity, so it would move if either
// the velocity or the push-out were applied to it.
TEST_F(RigidbodyTest, KinematicBodiesAreMovedOnlyByCode) {
    GameObject* go = Make("body", {0, 0, 0});
    Rigidbody* b = Body(go, true);
    b->velocity = {0, 0, 10};
    Box(go);
    Box(Make("wall", {0, 0, 0.5f}));
    Step();
    EXPECT_EQ(go->transform().position(), glm::vec3(0)) << "neither moved nor pushed";
    b->MovePosition({3, 0, 0});
    // MovePosition on a kinematic body shows in position() at once, with no step between.
    EXPECT_EQ(b->position(), glm::vec3(3, 0, 0));
    b->isKinematic = false;
    // Set again, so the result does not hang on what the kinematic step left behind. At x = 3 the
    // body is clear of the wall and travels 10 * 0.02 = 0.2.
    b->velocity = {0, 0, 10};
    Step();
    EXPECT_NEAR(go->transform().position().z, 0.2f, 1e-5f);
}

TEST_F(RigidbodyTest, RotationFollowsAngularVelocityUnlessFrozen) {
    GameObject* go = Make("spinner", {0, 0, 0});
    Rigidbody* b = Body(go);
    b->angularVelocity = {0, 90, 0};  // degrees per second
    // 50 steps of 0.02 seconds make one second, so 90 degrees per second should end at 90. The
    // tolerance leaves room for rounding built up over the steps.
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_NEAR(go->transform().eulerAngles().y, 90.0f, 1e-2f);
    b->constraints = RigidbodyConstraints::FreezeRotationY;
    Step();
    // Without the constraint this step would have added another 1.8 degrees.
    EXPECT_NEAR(go->transform().eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_EQ(b->angularVelocity, glm::vec3(0));
}

// The hand has a collider but no body of its own, so its motion has to come from the player's
// body.
TEST_F(RigidbodyTest, ChildOfAMovingBodyMovesWithIt) {
    GameObject* player = Make("player", {0, 0, 0});
    Body(player)->velocity = {0, 0, 5};
    GameObject* hand = Make("hand", {0, 1, 0}, &player->transform());
    Box(hand, glm::vec3(0.2f), true);
    GameObject* coin = Make("coin", {0, 1, 1});
    Box(coin, glm::vec3(0.2f), true);
    Listen(coin);
    // The unit gap between the centres shrinks by 0.1 a step, and the 0.2 wide boxes meet at 0.2
    // apart, around the eighth of the ten steps. The event names the hand that owns the collider,
    // not the player.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_THAT(TakeLog(), ::testing::Contains("coin enter hand"));
}

// Drives a capsule against a 15 degree ramp with a purely horizontal velocity, so whatever height
// it gains comes from being pushed out of the surface.
TEST_F(RigidbodyTest, RunsUpASlopeInsteadOfThroughIt) {
    // Rises 15 degrees from z = 0 on.
    GameObject* ramp = Make("ramp", {0, 10 * std::tan(glm::radians(15.0f)), 10});
    ramp->transform().SetLocalEulerAngles({-15, 0, 0});
    ramp->transform().localScale = {1, 1, 3};
    ramp->AddComponent<MeshCollider>()->SetMesh(MakePrimitive("plane"));
    GameObject* player = Make("player", {0, 0.5f, 0});
    auto* cap = player->AddComponent<CapsuleCollider>();
    cap->SetHeight(1);
    Rigidbody* b = Body(player);
    // Keeps contacts with the ramp from tipping the capsule over, so its foot stays half a unit
    // below its position.
    b->constraints = RigidbodyConstraints::FreezeRotation;
    float lastY = 0;
    for (int i = 0; i < 100; ++i) {
        // Written anew before each step, because contact handling may have changed it in the one
        // before.
        b->velocity = {0, 0, 5};
        Step();
        const glm::vec3 p = player->transform().position();
        // On the slope the capsule's foot stays on the surface, never below it.
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(p + glm::vec3(0, 5, 0), {0, -1, 0}, 20, LayerMask::All(), hit));
        if (hit.collider != cap) {
            EXPECT_GE(p.y - 0.5f, hit.point.y - 0.02f) << i;
        }
        EXPECT_GE(p.y, lastY - 1e-4f) << "never sinks";
        lastY = p.y;
    }
    // Unhindered, 100 steps at speed 5 cover 10 units, and the ramp may cost some of that. At z =
    // 8 the surface is already 8 * tan(15) = 2.14 high, well above the 1.5 asked for next.
    EXPECT_GT(player->transform().position().z, 8.0f);
    EXPECT_GT(lastY, 1.5f) << "climbed the ramp";
}

// The unit box starts at y = 0.3, so its bottom is 0.2 below the ground and a push-out would lift
// it if the height were not frozen.
TEST_F(RigidbodyTest, FrozenHeightIsNotPushedUpByTheGround) {
    Make("ground", {0, 0, 0})->AddComponent<MeshCollider>()->SetMesh(MakePrimitive("plane"));
    GameObject* player = Make("player", {0, 0.3f, 0});
    Box(player);
    Rigidbody* b = Body(player);
    b->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    Listen(player);
    for (int i = 0; i < 5; ++i) {
        b->velocity = {0, 0, 5};
        Step();
    }
    EXPECT_NEAR(player->transform().position().y, 0.3f, 1e-6f);
    EXPECT_NEAR(player->transform().position().z, 0.5f, 1e-4f);
    // ElementsAre demands exactly one entry: five steps of unbroken contact report a single hit.
    EXPECT_THAT(TakeLog(), ::testing::ElementsAre("player hit ground"));
}

// Left alone, the centres would reach 0.2 and 1.0, so the unit boxes would overlap by 0.2. Equal
// shares of 0.1 give 0.1 and 1.1: one unit apart, with the sum still at 1.2.
TEST_F(RigidbodyTest, TwoMovingBodiesShareThePushOut) {
    GameObject* a = Make("a", {0, 0, 0});
    Box(a);
    Body(a)->velocity = {10, 0, 0};
    GameObject* b = Make("b", {1.2f, 0, 0});
    Box(b);
    Body(b)->velocity = {-10, 0, 0};
    Step();
    const float ax = a->transform().position().x, bx = b->transform().position().x;
    EXPECT_GE(bx - ax, 1.0f - 1e-3f);
    EXPECT_NEAR(ax + bx, 1.2f, 1e-3f) << "pushed apart symmetrically";
}

TEST_F(RigidbodyTest, GravityOnlyWhenAskedFor) {
    GameObject* go = Make("faller", {0, 10, 0});
    Rigidbody* b = Body(go);
    Step();
    // Exact equality, since without gravity or velocity nothing may touch the height.
    EXPECT_EQ(go->transform().position().y, 10.0f);
    b->useGravity = true;
    Step();
    // One step adds 9.81 * 0.02, about 0.196, downwards. The height has to fall within that same
    // step.
    EXPECT_NEAR(b->velocity.y, -9.81f * 0.02f, 1e-5f);
    EXPECT_LT(go->transform().position().y, 10.0f);
}

// Two bad components make the whole velocity zero, and the body must stay exactly where it was.
TEST_F(RigidbodyTest, NonFiniteVelocityIsDroppedNotSpread) {
    GameObject* go = Make("body", {1, 2, 3});
    Box(go);
    Rigidbody* b = Body(go);
    b->velocity = {NAN, 0, INFINITY};
    Step();
    EXPECT_EQ(go->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(b->velocity, glm::vec3(0));
    // A NaN in the position or bounds would make the box impossible to find, so the cast shows
    // that the physics world still holds it properly.
    EXPECT_TRUE(Physics::Raycast({1, 10, 3}, {0, -1, 0}, 20));
}

}  // namespace
