/*
 * Draws small scenes through the full renderer and checks what a viewer would notice: framing,
 * direction, visibility, shading, transparency and toon tinting. Other tests read the renderer's
 * counters for instances, culled objects and draw calls, which describe the latest frame and so
 * must be read after Draw. Tests that draw several scenes clear the engine between them, since
 * objects would otherwise add up.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "platform/media/MeshRenderer.h"
#include "platform/services/StateDump.h"

using namespace eng;
using namespace render_test;

namespace {

class SceneRenderTest : public RenderTest {};

const Region kCentre{0.4f, 0.4f, 0.6f, 0.6f};
const Region kTopBand{0.0f, 0.0f, 1.0f, 0.1f};

TEST_F(SceneRenderTest, BoxInFrontOfTheMainCameraFillsTheCentreOverTheSky) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    // The near face is 4.5 from the camera, where a 60 degree vertical view is about 5.2 high, so
    // it covers some 92 of the 480 rows. The centre region has 96, giving about 0.96: a slightly
    // smaller or more distant box would fail the 0.95 check.
    AddMesh("box", "box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    Pixels img = Draw();
    Keep(img, "box");
    EXPECT_GT(Share(img, kCentre, Reddish), 0.95f);
    // The sky around it is the camera's background colour.
    const glm::vec3 sky(0.55f, 0.80f, 0.98f);
    EXPECT_GT(Share(img, kTopBand, [&](glm::vec3 c) { return Near(c, sky, 0.03f); }), 0.99f);
}

TEST_F(SceneRenderTest, NarrowerFieldOfViewShowsTheBoxLarger) {
    struct Case {
        float fov;
        float share;
    };
    Case cases[] = {{60.0f, 0}, {30.0f, 0}};
    for (Case& c : cases) {
        Engine::Get().Clear();
        AddCamera({0, 0, -8}, {0, 0, 0}, c.fov);
        AddMesh("box", "box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
        c.share = Share(Draw(), {}, Reddish);
    }
    // Keeps the division below from resting on a few pixels or on zero. The exact ratio is (tan 30
    // / tan 15) squared, about 4.64, which lies within the tolerance of 0.8 around 4.
    ASSERT_GT(cases[0].share, 0.005f);
    // Half the angle, about twice the size across: four times the area.
    EXPECT_NEAR(cases[1].share / cases[0].share, 4.0f, 0.8f);
}

TEST_F(SceneRenderTest, CameraLooksAlongItsRotationAndLeftIsLeft) {
    // Turned 90 degrees about y, the camera at the origin looks along +x.
    AddCamera({0, 0, 0}, {0, 90, 0});
    AddMesh("ahead", "box", {4, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    AddMesh("left (+z)", "box", {6, 0, 1.5f}, {1, 1, 1}, {0.1f, 0.2f, 0.9f, 1});
    // Large enough to be plain in the frame if the camera faced the wrong way.
    AddMesh("behind", "box", {-6, 0, 0}, {3, 3, 3}, {0.1f, 0.8f, 0.1f, 1});
    Pixels img = Draw();
    Keep(img, "camera-turned");
    EXPECT_GT(Share(img, {0.45f, 0.45f, 0.55f, 0.55f}, Reddish), 0.95f);
    EXPECT_GT(Share(img, {0.0f, 0.4f, 0.4f, 0.6f}, Bluish), 0.1f);
    // A mirrored image would put the blue box here, though the red one would still look right.
    EXPECT_EQ(Share(img, {0.6f, 0.0f, 1.0f, 1.0f}, Bluish), 0.0f);
    EXPECT_EQ(Share(img, {}, Greenish), 0.0f);
}

TEST_F(SceneRenderTest, HiddenRenderersAreNotDrawn) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    // Two ways of hiding, each with its own colour, so a failure tells which one broke. Both
    // objects stand where the camera would see them.
    GameObject* off = AddMesh("inactive", "box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    off->SetActive(false);
    GameObject* disabled =
        AddMesh("disabled", "sphere", {0, 0, 0}, {1, 1, 1}, {0.1f, 0.8f, 0.1f, 1});
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
    Pixels img = Draw();
    EXPECT_EQ(Share(img, {}, Reddish), 0.0f);
    EXPECT_EQ(Share(img, {}, Greenish), 0.0f);
}

TEST_F(SceneRenderTest, SoftLightKeepsShadedSidesBrightButDarkerThanLitOnes) {
    // Seen from above-front: the top faces the light, the front faces away from it less.
    AddCamera({0, 4, -4}, {45, 0, 0});
    AddMesh("box", "box", {0, 0, 0}, {2, 2, 2}, {0.9f, 0.9f, 0.9f, 1});
    Pixels img = Draw();
    Keep(img, "shading");
    // The camera looks straight at the box's near top edge, (0, 1, -1), which therefore falls on
    // the middle row. The region above 0.5 lies on the top face and the one below it on the front;
    // moving the camera or the box means choosing new regions.
    glm::vec3 top = Mean(img, {0.45f, 0.36f, 0.55f, 0.42f});
    glm::vec3 front = Mean(img, {0.45f, 0.56f, 0.55f, 0.62f});
    EXPECT_GT(top.g, front.g + 0.03f);
    EXPECT_GT(front.g, 0.45f) << "the shaded side stays bright";
}

TEST_F(SceneRenderTest, AMirroredMeshIsLitAsItsImage) {
    // The same box, once scaled -2 along x: its faces point the same ways, so
    // the top is as bright and the front as shaded as the plain box's.
    for (float sx : {2.0f, -2.0f}) {
        Engine::Get().Clear();
        AddCamera({0, 4, -4}, {45, 0, 0});
        // A negative scale on one axis reverses the winding of the triangles. Culling that ignored
        // this would drop the outer faces and show the inner ones.
        AddMesh("box", "box", {0, 0, 0}, {sx, 2, 2}, {0.9f, 0.9f, 0.9f, 1});
        Pixels img = Draw();
        const glm::vec3 top = Mean(img, {0.45f, 0.36f, 0.55f, 0.42f});
        const glm::vec3 front = Mean(img, {0.45f, 0.56f, 0.55f, 0.62f});
        EXPECT_GT(top.g, front.g + 0.03f) << "scale " << sx;
        EXPECT_GT(front.g, 0.45f) << "scale " << sx;
    }
}

TEST_F(SceneRenderTest, ManyCopiesOfAMeshShareOneDrawCall) {
    AddCamera({0, 20, -30}, {35, 0, 0});
    for (int i = 0; i < 400; ++i)
        AddMesh("cube", "box", {float(i % 20) * 2 - 20, 0, float(i / 20) * 2}, {1, 1, 1},
                {0.2f, 0.6f, 0.9f, 1});
    Draw();
    // The rows nearest the camera fall partly outside the view and are left out.
    EXPECT_EQ(renderer_->lastFrame().meshInstances + renderer_->lastFrame().culled, 400);
    // Without this, a frame that culled nearly everything would still satisfy the sum above.
    EXPECT_GT(renderer_->lastFrame().meshInstances, 300);
    // AddMesh gives each cube its own material object, so batching has to go by equal contents,
    // not by the same pointer.
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
}

TEST_F(SceneRenderTest, WhatLiesOutsideTheViewIsLeftOutAndWhatReachesIntoItIsNot) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddMesh("ahead", "box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    AddMesh("behind", "box", {0, 0, -12}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    AddMesh("far right", "box", {40, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    AddMesh("beyond the far plane", "box", {0, 0, 1200}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    // A long floor whose centre is behind the camera but which runs on under the view.
    AddMesh("floor", "box", {0, -2, -20}, {8, 0.2f, 60}, {0.1f, 0.8f, 0.1f, 1});
    Pixels img = Draw();
    // Behind, to the side and too far: each of the three is outside for a different reason. The
    // floor runs from z = -50 to 10 and so reaches 15 units ahead of the camera; a test of centres
    // alone would cull it too and count 4.
    EXPECT_EQ(renderer_->lastFrame().culled, 3);
    EXPECT_EQ(renderer_->lastFrame().meshInstances, 2);
    EXPECT_GT(Share(img, kCentre, Reddish), 0.9f);
    EXPECT_GT(Share(img, {0.0f, 0.85f, 1.0f, 1.0f}, Greenish), 0.5f) << "the floor still shows";
}

TEST_F(SceneRenderTest, TransparentMaterialsShowWhatIsBehind) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddMesh("wall", "box", {0, 0, 3}, {20, 20, 1}, {0.1f, 0.2f, 0.9f, 1});
    AddMesh("glass", "box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 0.5f}, "Unlit/Transparent");
    Pixels img = Draw();
    glm::vec3 c = Mean(img, kCentre);
    // An even blend of the two colours gives about 0.5 * 0.9 + 0.5 * 0.1 = 0.5 in both red and
    // blue, before any shading of the wall. Opaque glass would leave blue near 0.1, and missing
    // glass would leave red near 0.1.
    EXPECT_GT(c.r, 0.3f);
    EXPECT_GT(c.b, 0.3f) << "the blue wall shows through the red glass";
}

TEST_F(SceneRenderTest, DrawingLeavesTheSceneAsItWas) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddMesh("box", "box", {0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    Engine::Get().Tick(1.0f / 60);
    // The snapshot follows the only Tick, so any difference afterwards comes from Advance or Draw.
    nlohmann::json before = StateDump::Collect();
    for (int i = 0; i < 3; ++i) {
        renderer_->Advance(1.0f / 60);
        Draw();
    }
    EXPECT_EQ(StateDump::Collect(), before);
}

}  // namespace

namespace {

// A separate class is a separate suite to gtest, with its own window and renderer.
class ToonRenderTest : public RenderTest {};

TEST_F(ToonRenderTest, ToonMaterialsTintTheirShadedSideWithTheirDimColour) {
    // From the front right: the +x side faces away from the light.
    AddCamera({4, 4, -4}, {35.26f, -45, 0});
    GameObject* box = AddMesh("box", "box", {0, 0, 0}, {2, 2, 2}, {1, 1, 1, 1}, "Toon/Hybrid");
    auto mat = box->GetComponent<MeshRenderer>()->sharedMaterial();
    // The base colour is white, so a gap between red and green can only come from this tint.
    mat->SetColor("_ColorDim", {0.9f, 0.3f, 0.3f, 1.0f});
    Pixels img = Draw();
    Keep(img, "toon");
    // A pitch of 35.26 degrees, atan(1 / sqrt 2), with a yaw of -45 aims the camera through the
    // corner (1, 1, -1) at the origin. The front face then lies left of the centre and the +x face
    // right of it.
    const glm::vec3 front = Mean(img, {0.35f, 0.55f, 0.42f, 0.6f});
    const glm::vec3 right = Mean(img, {0.58f, 0.55f, 0.65f, 0.6f});
    EXPECT_GT(right.r, right.g + 0.2f) << "the shaded side takes the dim colour";
    EXPECT_LT(std::abs(front.r - front.g), 0.1f) << "the lit side stays the material's colour";
}

}  // namespace
