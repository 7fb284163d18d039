/*
 * Drives the runner with simulated touches and checks its yaw, velocity, running animation and
 * sideways limit. Pointer events are queued in Input and take effect over the frames that follow,
 * so the helpers run a frame after each event. Movement needs the Play state and a first touch,
 * whereas centring and the position clamp also act with no touch at all.
 */
#include "../framework/SpineFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Input.h"
#include "template/EmptyComponents.h"
#include "template/PlayerRunnerController.h"

using eng::Engine;
using eng::Input;

namespace {

class PlayerRunnerControllerTest : public SpineTest {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        // With a width of 1000, a drag of 10 units is a hundredth of the screen, which the
        // expected angles rely on.
        Input::SetScreenSize(1000, 2000);
        Engine& e = Engine::Get();
        gm = e.CreateObject("Game")->AddComponent<EX_GameManager>();
        eng::GameObject* runner = e.CreateObject("Runner");
        body = runner->AddComponent<eng::Rigidbody>();
        anim = runner->AddComponent<eng::Animator>();
        pc = runner->AddComponent<PlayerRunnerController>();
        pc->speed = 6;
        pc->rotateClamp = 30;
        pc->xPosClamp = 5;
        // Start hooks must run before the state is set to Play, and before a test moves the
        // runner.
        Frames(1);  // start hooks
        gm->state = STATE::Play;
    }
    // Signed yaw in (-180, 180].
    float Yaw() const { return GameManagerBase::ConvertAngle(pc->transform().eulerAngles().y); }
    // Leaves the pointer down at the end, so a test can look at the runner in mid-drag and must
    // call Release to lift it.
    void Drag(float fromX, float toX, int steps) {
        Input::QueuePointerDown({fromX, 500});
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::QueuePointerMove({fromX + (toX - fromX) * float(i) / float(steps), 500});
            Frames(1);
        }
    }
    void Release() {
        // Lifts the pointer where it already is, so that letting go adds no further turn.
        Input::QueuePointerUp(Input::PointerPosition());
        Frames(1);
    }
    EX_GameManager* gm = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::Animator* anim = nullptr;
    PlayerRunnerController* pc = nullptr;
};

TEST_F(PlayerRunnerControllerTest, NothingMovesBeforeTheFirstTouchEvenWhenKeepingWalking) {
    pc->keepWalking = true;
    pc->autoCentering = true;
    Frames(30);
    EXPECT_EQ(body->velocity, glm::vec3(0.0f));
    EXPECT_EQ(pc->transform().position(), glm::vec3(0.0f));
    EXPECT_FALSE(anim->GetBool("Running"));
}

TEST_F(PlayerRunnerControllerTest, OutsidePlayTouchesAreIgnored) {
    gm->state = STATE::Pause;
    Drag(500, 100, 5);
    EXPECT_EQ(body->velocity, glm::vec3(0.0f));
    EXPECT_EQ(Yaw(), 0.0f);
    EXPECT_FALSE(anim->GetBool("Running"));
}

TEST_F(PlayerRunnerControllerTest, DraggingLeftTurnsLeftAndRightTurnsRightWithinTheClamp) {
    Drag(500, 490, 1);  // a hundredth of the screen to the left
    // The turn is the dragged share of the screen times the frame time times 1000: 0.01 / 60 *
    // 1000 is about 0.17 degrees, negative to the left.
    EXPECT_NEAR(Yaw(), -0.01f * (1.0f / 60) * 1000, 1e-3f);
    EXPECT_TRUE(anim->GetBool("Running"));
    EXPECT_NEAR(glm::length(body->velocity), 6.0f, 1e-4f);
    EXPECT_LT(body->velocity.x, 0.0f);
    pc->sensitivity = 10;  // half a screen then turns about 80 degrees
    // Without the clamp these 490 units would turn 0.49 / 60 * 1000 * 10, about 82 degrees, so the
    // yaw has to stop at -30.
    Drag(490, 0, 10);
    EXPECT_NEAR(Yaw(), -30.0f, 1e-3f);
    Release();
    Drag(0, 1000, 20);
    EXPECT_NEAR(Yaw(), 30.0f, 1e-3f);
    EXPECT_GT(body->velocity.x, 0.0f);
}

TEST_F(PlayerRunnerControllerTest, ReleasingStopsUnlessKeepingWalking) {
    // A drag over no distance is a held touch: it starts the run without turning, so the velocity
    // points straight along z.
    Drag(500, 500, 2);
    Release();
    EXPECT_EQ(body->velocity, glm::vec3(0.0f));
    EXPECT_FALSE(anim->GetBool("Running"));

    pc->keepWalking = true;
    Drag(500, 500, 2);
    Release();
    Frames(3);
    EXPECT_NEAR(body->velocity.z, 6.0f, 1e-4f);
    EXPECT_TRUE(anim->GetBool("Running"));
}

// One frame turns 20 into 19 and -20 into -19, so the pull works from both sides and needs no
// touch.
TEST_F(PlayerRunnerControllerTest, AutoCenteringTakesFivePercentOfTheYawEachFrame) {
    pc->autoCentering = true;
    for (float start : {20.0f, -20.0f}) {
        pc->transform().SetEulerAngles({0, start, 0});
        Frames(1);
        EXPECT_NEAR(Yaw(), start * 0.95f, 1e-3f);
    }
}

TEST_F(PlayerRunnerControllerTest, TheXPositionStaysWithinItsClamp) {
    pc->transform().SetPosition({9, 1, 3});
    Frames(1);
    // Just x is pulled back to the limit; height and forward position stay as they were set.
    EXPECT_EQ(pc->transform().position(), glm::vec3(5, 1, 3));
    pc->transform().SetPosition({-7, 1, 3});
    Frames(1);
    EXPECT_EQ(pc->transform().position(), glm::vec3(-5, 1, 3));
}

// Components and their fields are looked up by text, so renaming one in the code without its
// registered name would show up here.
TEST(TemplateComponentsTest, AreRegisteredByName) {
    for (const char* name : {"PlayerRunnerController", "CODE_DragAndDrop", "CODE_Joystick",
                             "CODE_PixelShot", "CODE_Swerve1D", "CODE_Swerve2D"})
        EXPECT_NE(eng::Registry::Get().Find(name), nullptr) << name;
    const eng::ComponentType* runner = eng::Registry::Get().Find("PlayerRunnerController");
    for (const char* field :
         {"autoCentering", "keepWalking", "sensitivity", "speed", "rotateClamp", "xPosClamp"})
        EXPECT_NE(runner->FindField(field), nullptr) << field;
}

}  // namespace
