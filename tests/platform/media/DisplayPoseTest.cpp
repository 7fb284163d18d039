// Drawing-only poses: an object under posed ones is drawn as if each pose sat in
// the hierarchy between the posed object and its parent; poses last one frame
// and end with the object.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/media/DisplayPose.h"

namespace {

class DisplayPoseTest : public EngineFixture {
  protected:
    // DisplayPose is used through static calls, so poses or animators set by one test could
    // otherwise reach the next. They are dropped before the base fixture takes the engine down.
    void TearDown() override {
        eng::DisplayPose::Reset();
        EngineFixture::TearDown();
    }
    static void ExpectMat(const glm::mat4& a, const glm::mat4& b) {
        // glm matrices are indexed column first, so a failure prints column, then row. The
        // tolerance absorbs the rounding of the inverses and products behind the compared
        // matrices.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << c << "," << r;
    }
    // The matrix relative to the parent, recovered from world matrices: world = parentWorld *
    // local, so local = inverse(parentWorld) * world. Without a parent the two are the same.
    static glm::mat4 Local(const eng::Transform& t) {
        const eng::Transform* p = t.parent();
        return p ? glm::inverse(p->localToWorldMatrix()) * t.localToWorldMatrix()
                 : t.localToWorldMatrix();
    }
};

TEST_F(DisplayPoseTest, NestedPosesDrawAsIfTheyStoodInTheHierarchy) {
    eng::Engine& e = eng::Engine::Get();
    eng::GameObject* root = e.CreateObject("Root");
    eng::GameObject* body = e.CreateObject("Body", &root->transform());
    eng::GameObject* leg = e.CreateObject("Leg", &body->transform());
    eng::GameObject* foot = e.CreateObject("Foot", &leg->transform());
    root->transform().SetPosition({3, 0, 7});
    root->transform().SetLocalEulerAngles({0, 40, 0});
    body->transform().localPosition = {0, 1, 0};
    leg->transform().localPosition = {0.2f, -0.5f, 0};
    // The uneven scale and the turned root make the product depend on its order, so a pose
    // multiplied in at the wrong place gives a different matrix.
    leg->transform().localScale = {0.5f, 2.0f, 0.5f};
    foot->transform().localPosition = {0, -0.4f, 0.1f};

    const glm::mat4 sway = glm::rotate(glm::mat4(1.0f), 0.3f, glm::vec3(0, 0, 1));
    const glm::mat4 swing = glm::translate(glm::mat4(1.0f), {0.1f, 0, 0}) *
                            glm::rotate(glm::mat4(1.0f), -0.6f, glm::vec3(1, 0, 0));
    // Advance opens the frame and drops earlier poses, so it has to come before the Set calls.
    eng::DisplayPose::Advance(0.0f);
    eng::DisplayPose::Set(*body, sway);
    eng::DisplayPose::Set(*leg, swing);

    const eng::Transform& f = foot->transform();
    // Each pose stands left of its object's own local matrix and so acts in the parent's space.
    // The sway turns the body about the root's origin: the body's offset (0, 1, 0) swings to about
    // (-0.30, 0.96, 0).
    const glm::mat4 expected = root->transform().localToWorldMatrix() * sway *
                               Local(body->transform()) * swing * Local(leg->transform()) *
                               Local(f);
    ExpectMat(eng::DisplayPose::Apply(f, f.localToWorldMatrix()), expected);
    // What is not under a posed object is drawn where it is.
    ExpectMat(eng::DisplayPose::Apply(root->transform(), root->transform().localToWorldMatrix()),
              root->transform().localToWorldMatrix());

    // The next frame starts unposed; a posed object that is gone poses nothing.
    eng::DisplayPose::Advance(0.0f);
    EXPECT_TRUE(eng::DisplayPose::empty());
    ExpectMat(eng::DisplayPose::Apply(f, f.localToWorldMatrix()), f.localToWorldMatrix());
    eng::DisplayPose::Set(*leg, swing);
    // The pose on the leg is still set when the leg goes. An object made right afterwards must not
    // pick it up, even if it should land on the same memory.
    e.DestroyImmediate(leg);
    eng::GameObject* other = e.CreateObject("Other");
    ExpectMat(eng::DisplayPose::Apply(other->transform(), glm::mat4(1.0f)), glm::mat4(1.0f));
}

TEST_F(DisplayPoseTest, AnimatorsRunEachFrameAndSetTheCameraJolt) {
    float seen = 0.0f;
    // The animator holds a reference to a local, so it must be removed before the test returns.
    const int id = eng::DisplayPose::AddAnimator([&seen](float dt) {
        seen += dt;
        eng::DisplayPose::SetCameraJolt({seen, 0, 0});
    });
    eng::DisplayPose::Advance(0.25f);
    eng::DisplayPose::Advance(0.25f);
    EXPECT_FLOAT_EQ(seen, 0.5f);
    EXPECT_FLOAT_EQ(eng::DisplayPose::cameraJolt().x, 0.5f);
    eng::DisplayPose::RemoveAnimator(id);
    // With the animator gone nothing sets the jolt again, and Advance brings it back to zero: like
    // a pose, it lasts one frame.
    eng::DisplayPose::Advance(0.25f);
    EXPECT_FLOAT_EQ(seen, 0.5f);
    EXPECT_EQ(eng::DisplayPose::cameraJolt(), glm::vec3(0.0f));
}

}  // namespace
