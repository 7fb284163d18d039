// The far ground leaves out what the level's own land hides, and only that.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "RenderTestUtil.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/Primitives.h"
#include "platform/media/Scenery.h"
#include "platform/render/Frustum.h"
#include "platform/render/GroundCover.h"
#include "platform/render/PropMeshes.h"
#include "platform/render/SceneryLayout.h"

using namespace eng;
using namespace render_test;

namespace {

// The land the game's scene lays: a 600 m plane 1.5 m down, its middle 150 m ahead.
MeshDraw Land(MeshPtr mesh = MakePrimitive("plane")) {
    MeshDraw d;
    d.mesh = std::move(mesh);
    d.model =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, -1.5f, 150)), glm::vec3(60, 1, 60));
    return d;
}

// The plane without its last triangle (a corner of it open).
MeshPtr PlaneWithAHole() {
    MeshPtr m = MakePrimitive("plane");
    auto holed = std::make_shared<Mesh>(*m);
    holed->triangles.resize(holed->triangles.size() - 3);
    return holed;
}

TEST(GroundCoverTest, OnlyMeshesWhoseTopFillsTheirFootprintCoverIt) {
    struct Case {
        std::string what;
        MeshPtr mesh;
        bool covers;
    };
    MeshPtr flipped = std::make_shared<Mesh>(*MakePrimitive("plane"));
    for (glm::vec3& n : flipped->normals) n = -n;
    const Case cases[] = {
        {"plane", MakePrimitive("plane"), true},
        {"box", MakePrimitive("box"), true},
        {"cylinder (a round top)", MakePrimitive("cylinder"), false},
        {"bucket (open)", MakePrimitive("bucket"), false},
        {"plane with a hole", PlaneWithAHole(), false},
        {"plane turned face down", flipped, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CoversItsFootprint(*c.mesh), c.covers) << c.what;
}

TEST(GroundCoverTest, TheReachIsTheNearestEdgeOfLevelLandOverTheFarGround) {
    struct Case {
        std::string what;
        glm::vec3 camera;
        float expected;
    };
    const Case cases[] = {
        {"at the start", {0, 8, 0}, 150.0f},          // 150 m to the land's near edge
        {"well along", {2, 8, 200}, 250.0f},          // 250 m to its far edge
        {"beside the road", {-200, 8, 150}, 100.0f},  // 100 m to its side
        {"past its end", {0, 8, 500}, 0.0f},         {"under it", {0, -3, 150}, 0.0f},
    };
    const std::vector<MeshDraw> list = {Land()};
    for (const Case& c : cases)
        EXPECT_NEAR(GroundCoverRadius(list, c.camera, -1.56f), c.expected, 1e-3f) << c.what;

    // Nothing that would let the far ground show through counts.
    MeshDraw tilted = Land(), glass = Land(), holed = Land(PlaneWithAHole()), low = Land();
    tilted.model = glm::rotate(tilted.model, 0.05f, glm::vec3(1, 0, 0));
    glass.transparent = true;
    low.model[3].y = -1.7f;  // under the far ground
    for (const MeshDraw& d : {tilted, glass, holed, low})
        EXPECT_EQ(GroundCoverRadius({d}, {0, 8, 0}, -1.56f), 0.0f);
}

TEST(GroundCoverTest, TheFarGroundLeavesOutOnlyRingsWithinTheReach) {
    const MeshPtr& full = PropMesh(PropPart::FarGround);
    EXPECT_EQ(FarGroundClearOf(0.0f), full);
    EXPECT_EQ(FarGroundClearOf(24.0f), full);
    for (float reach : {25.0f, 100.0f, 150.0f, 300.0f, 5000.0f}) {
        const MeshPtr& cut = FarGroundClearOf(reach);
        ASSERT_LT(cut->triangles.size(), full->triangles.size()) << reach;
        // Every face it keeps is the full ground's; every face it drops lies within the reach.
        float keptFrom = 1e9f;
        for (const glm::vec3& v : cut->vertices) keptFrom = std::min(keptFrom, glm::length(v));
        EXPECT_LE(keptFrom, reach);
        size_t dropped = 0;
        for (size_t t = 0; t < full->triangles.size(); t += 3) {
            float farthest = 0.0f;
            for (size_t k = 0; k < 3; ++k)
                farthest = std::max(farthest, glm::length(full->vertices[full->triangles[t + k]]));
            if (farthest <= keptFrom + 1e-3f) {
                ++dropped;
                EXPECT_LE(farthest, reach + 1e-3f);
            }
        }
        EXPECT_EQ(dropped * 3, full->triangles.size() - cut->triangles.size()) << reach;
        EXPECT_EQ(cut->bounds.extents.x, full->bounds.extents.x) << "out to the same horizon";
    }
}

TEST(GroundCoverTest, SceneryUnderTheLandLeavesOutWhatTheLandHides) {
    Scenery scenery;
    const CameraView view =
        MakeCameraView({0, 7.6f, 0}, EulerToQuat({33, 0, 0}), 60.0f, 0.3f, 1000.0f, 9.0f / 16.0f);
    DrawList list;
    list.meshes.push_back(Land());
    LayOutScenery(scenery, view, Frustum(view.viewProjection), list);
    const MeshDraw* ground = nullptr;
    for (const MeshDraw& d : list.meshes)
        if (d.background) ground = &d;
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->mesh, FarGroundClearOf(150.0f));
    EXPECT_NE(ground->mesh, PropMesh(PropPart::FarGround));
}

class GroundCoverRenderTest : public RenderTest {
  protected:
    // The game's view down the road over the land, with the far ground beyond it.
    Pixels DrawOverLand(const std::string& landMesh) {
        Engine::Get().Clear();
        GameObject* cam = AddCamera({0, 7.6f, 0}, {20, 0, 0});
        cam->GetComponent<Camera>()->farClipPlane = 1000.0f;
        Scenery* scenery = cam->AddComponent<Scenery>();
        scenery->style.ground = {0.25f, 0.45f, 0.2f, 1.0f};
        GameObject* land =
            AddMesh("land", "plane", {0, -1.5f, 150}, {60, 1, 60}, {0.5f, 0.8f, 0.4f, 1});
        if (landMesh == "holed") land->GetComponent<MeshFilter>()->SetSharedMesh(PlaneWithAHole());
        AddMesh("road", "box", {0, -0.1f, 100}, {10, 0.2f, 220}, {0.9f, 0.9f, 0.85f, 1});
        return Draw(180, 320);
    }
};

TEST_F(GroundCoverRenderTest, LeavingOutTheHiddenFarGroundChangesNoPixel) {
    // A land with one corner open hides nothing for certain: the whole far ground goes under it.
    const Pixels whole = DrawOverLand("holed");
    const Pixels cut = DrawOverLand("plane");
    Keep(cut, "ground-cover");
    ASSERT_EQ(whole.rgba.size(), cut.rgba.size());
    // The open corner lies 450 m ahead and 300 m to the side, out of this view.
    size_t differing = 0;
    for (size_t i = 0; i < whole.rgba.size(); ++i) differing += whole.rgba[i] != cut.rgba[i];
    EXPECT_EQ(differing, 0u);
    // And the land shows: this is not two frames of sky.
    EXPECT_GT(Share(cut, {0, 0.3f, 1, 0.55f}, Greenish), 0.3f);
}

}  // namespace
