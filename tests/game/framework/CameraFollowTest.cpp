/*
 * Checks a camera that covers a fixed share of the remaining distance to its target in each
 * physics step. MakeRig puts the goal at z = 8 and leaves the camera at its starting place, so 8
 * minus the camera's z is the distance left. A tick of 0.02 s serves as one physics step.
 */
#include "SpineFixture.h"
#include "framework/CameraFollow.h"

using eng::Engine;

namespace {

class CameraFollowTest : public SpineTest {
  protected:
    CameraFollow* MakeRig(float speed) {
        Engine& e = Engine::Get();
        eng::GameObject* goal = e.CreateObject("Goal");
        goal->transform().SetPosition({0, 0, 8});
        auto* cam = e.CreateObject("Camera")->AddComponent<CameraFollow>();
        cam->target = goal;
        cam->smoothedSpeed = speed;
        return cam;
    }
    static float Z(CameraFollow* c) { return c->transform().position().z; }
};

TEST_F(CameraFollowTest, CoversItsShareOfTheRemainingWayEachPhysicsStep) {
    CameraFollow* cam = MakeRig(0.125f);
    cam->transform().SetEulerAngles({10, 20, 0});
    // Starting from a tilted view shows that following moves the camera without turning it.
    const glm::quat rotation = cam->transform().rotation();
    Engine::Get().Tick(0.02f);
    // One step leaves 8 * 0.875 = 7 and the next 7 * 0.875 = 6.125: the share applies to what is
    // left, not to the first distance.
    EXPECT_NEAR(8 - Z(cam), 7.0f, 1e-5f);
    Engine::Get().Tick(0.02f);
    EXPECT_NEAR(8 - Z(cam), 6.125f, 1e-5f);
    EXPECT_EQ(cam->transform().rotation(), rotation);
}

struct SpeedCase {
    float speed, distanceLeft;
};

class CameraFollowSpeedTest : public CameraFollowTest,
                              public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CameraFollowSpeedTest, UsesTheSpeedWithinZeroToOne) {
    CameraFollow* cam = MakeRig(GetParam().speed);
    Engine::Get().Tick(0.02f);
    EXPECT_NEAR(8 - Z(cam), GetParam().distanceLeft, 1e-5f);
}

// Speeds are clamped: 2 acts as 1 and arrives in one step, while -1 acts as 0 and leaves the whole
// 8.
INSTANTIATE_TEST_SUITE_P(Cases, CameraFollowSpeedTest,
                         ::testing::Values(SpeedCase{2, 0}, SpeedCase{1, 0}, SpeedCase{-1, 8},
                                           SpeedCase{0.5f, 4}));

TEST_F(CameraFollowTest, ReadsItsFieldsByTheirNames) {
    const eng::ComponentType* type = eng::Registry::Get().Find("CameraFollow");
    ASSERT_NE(type, nullptr);
    // Fields are looked up by text, so a renamed registration would still compile and fail here at
    // run time.
    EXPECT_NE(type->FindField("target"), nullptr);
    EXPECT_NE(type->FindField("smoothedSpeed"), nullptr);
    EXPECT_EQ(CameraFollow().smoothedSpeed, 0.125f);
}

}  // namespace
