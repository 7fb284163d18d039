// The scenery around the road: the same seed lays out the same props, another
// seed others; none stands on the road; what the camera cannot see is left
// out; and drawn, the sky rises from the horizon's colour to its top colour
// over ground that reaches the horizon.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "RenderTestUtil.h"
#include "platform/core/GameObject.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshWeld.h"
#include "platform/media/Scenery.h"
#include "platform/render/Frustum.h"
#include "platform/render/PropMeshes.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneryLayout.h"
#include "platform/render/SkyPass.h"

using namespace eng;
using namespace render_test;

namespace {

SceneryStyle Style() {
    SceneryStyle s;
    s.skyTop = {0.1f, 0.2f, 0.8f, 1.0f};
    s.ground = {0.2f, 0.7f, 0.2f, 1.0f};
    for (PropKind k : {PropKind::Tree, PropKind::Pine, PropKind::Bush, PropKind::Rock,
                       PropKind::Fence, PropKind::House, PropKind::Cloud}) {
        PropStyle p;
        p.kind = k;
        p.spacing = 6.0f;
        s.props.push_back(p);
    }
    return s;
}

// The game's view down the road: behind and above the player, looking ahead.
CameraView RoadView(float z) {
    return MakeCameraView({2.0f, 7.6f, z}, EulerToQuat({33.0f, -11.0f, 0.0f}), 60.0f, 0.3f, 1000.0f,
                          9.0f / 16.0f);
}

std::vector<glm::vec3> PropPlaces(const DrawList& list) {
    std::vector<glm::vec3> at;
    for (const MeshDraw& d : list.meshes)
        if (!d.background) at.emplace_back(d.model[3]);
    return at;
}

DrawList Lay(uint32_t seed, const CameraView& view, SceneryCounts* counts = nullptr) {
    Scenery scenery;
    scenery.style = Style();
    scenery.seed = seed;
    DrawList list;
    SceneryCounts c = LayOutScenery(scenery, view, Frustum(view.viewProjection), list);
    if (counts) *counts = c;
    return list;
}

TEST(SceneryLayoutTest, TheSameSeedLaysTheSamePropsAndAnotherSeedOthers) {
    const CameraView view = RoadView(40.0f);
    const auto a = PropPlaces(Lay(11, view)), again = PropPlaces(Lay(11, view));
    const auto other = PropPlaces(Lay(12, view));
    ASSERT_GT(a.size(), 30u) << "a furnished roadside";
    EXPECT_EQ(a, again);
    std::set<std::tuple<float, float, float>> mine;
    for (glm::vec3 p : a) mine.insert({p.x, p.y, p.z});
    int shared = 0;
    for (glm::vec3 p : other) shared += mine.count({p.x, p.y, p.z}) ? 1 : 0;
    EXPECT_LT(shared, int(other.size() / 10));
}

TEST(SceneryLayoutTest, APlaceShowsTheSamePropsFromWhereverTheCameraSeesIt) {
    // Props ahead now are the ones met later: nothing pops or moves as the camera
    // runs on. Seen from high above with a wide view, so that none is culled.
    auto above = [](float z) {
        return MakeCameraView({0, 60, z}, EulerToQuat({90.0f, 0, 0}), 170.0f, 0.3f, 1000.0f, 1.0f);
    };
    auto near = PropPlaces(Lay(5, above(0.0f))), later = PropPlaces(Lay(5, above(30.0f)));
    std::set<std::tuple<float, float, float>> seen;
    for (glm::vec3 p : later) seen.insert({p.x, p.y, p.z});
    int inBoth = 0, candidates = 0;
    for (glm::vec3 p : near)
        if (p.z > 20.0f && p.z < 200.0f && std::abs(p.x) < 50.0f && p.y < 0.0f) {
            ++candidates;
            inBoth += seen.count({p.x, p.y, p.z}) ? 1 : 0;
        }
    ASSERT_GT(candidates, 20);
    EXPECT_EQ(inBoth, candidates);
}

TEST(SceneryLayoutTest, NoPropStandsOnTheRoadAndTheGroundLiesUnderTheLand) {
    const SceneryStyle style = Style();
    const DrawList list = Lay(3, RoadView(0.0f));
    int grounds = 0;
    for (const MeshDraw& d : list.meshes) {
        if (d.background) {
            ++grounds;
            EXPECT_LT(d.model[3].y, style.groundHeight);
            EXPECT_GT(d.mesh->bounds.extents.x, 900.0f) << "out to the horizon";
            continue;
        }
        const glm::vec3 at(d.model[3]);
        if (at.y > style.groundHeight + 5.0f) continue;  // clouds
        // The part's corners under its pose keep clear of the road (a crown may lean
        // in a little over the verge, never over the road's 4.5 m half width).
        const Bounds& b = d.mesh->bounds;
        float nearest = 1e9f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            nearest = std::min(nearest, std::abs(glm::vec3(d.model * glm::vec4(corner, 1.0f)).x));
        }
        EXPECT_GT(nearest, 5.0f) << d.mesh->name << " at x " << at.x;
        EXPECT_GE(std::abs(at.x), style.clearance) << d.mesh->name;
    }
    EXPECT_EQ(grounds, 1);
}

TEST(SceneryLayoutTest, PropsOutsideTheViewAreCulled) {
    SceneryCounts ahead, away;
    Lay(9, RoadView(0.0f), &ahead);
    // Looking straight up: the roadside is out of view.
    const CameraView up =
        MakeCameraView({0, 2, 0}, EulerToQuat({-90.0f, 0, 0}), 40.0f, 0.3f, 1000.0f, 0.5f);
    Lay(9, up, &away);
    EXPECT_GT(ahead.props, 30);
    EXPECT_LT(away.props, ahead.props / 5);
    EXPECT_GT(away.culled, ahead.culled);
}

TEST(SceneryLayoutTest, FarPropsUseTheirFewerFacetedPartsOfTheSameSize) {
    const CameraView view = RoadView(40.0f);
    const DrawList list = Lay(5, view);
    int near = 0, far = 0;
    for (const MeshDraw& d : list.meshes) {
        if (d.background) continue;
        for (int i = 0; i < int(PropPart::Count); ++i) {
            const auto part = PropPart(i);
            if (!HasFarDetail(part)) continue;
            const bool isNear = d.mesh == PropMesh(part), isFar = d.mesh == PropMesh(part, true);
            if (!isNear && !isFar) continue;
            const float distance = glm::distance(glm::vec3(d.model[3]), view.position);
            EXPECT_EQ(isFar, distance > 100.0f) << d.mesh->name << " at " << distance << " m";
            (isFar ? far : near) += 1;
        }
    }
    EXPECT_GT(near, 5);
    EXPECT_GT(far, 5);
    for (int i = 0; i < int(PropPart::Count); ++i) {
        const auto part = PropPart(i);
        const MeshPtr &a = PropMesh(part), &b = PropMesh(part, true);
        if (!HasFarDetail(part)) {
            EXPECT_EQ(a, b) << a->name;
            continue;
        }
        EXPECT_LE(b->triangleCount() * 4, a->triangleCount() * 3) << b->name << ": a quarter fewer";
        // The same outline: bounds within a tenth of the part's size.
        const float size = glm::length(a->bounds.extents) * 2.0f;
        EXPECT_LT(glm::length(a->bounds.min() - b->bounds.min()), 0.1f * size) << b->name;
        EXPECT_LT(glm::length(a->bounds.max() - b->bounds.max()), 0.1f * size) << b->name;
    }
}

TEST(PropMeshesTest, TheTrianglesOfAFaceShareItsCorners) {
    // The fence is five boxes: three posts without the face on the ground and two
    // rails without the ends inside the end posts, four corners to a face.
    constexpr int kFaces = 3 * 5 + 2 * 4;
    EXPECT_EQ(PropMesh(PropPart::Fence)->vertexCount(), kFaces * 4);
    EXPECT_EQ(PropMesh(PropPart::Fence)->triangleCount(), kFaces * 2);
    for (int i = 0; i < 2 * int(PropPart::Count); ++i) {
        const MeshPtr& m = PropMesh(PropPart(i % int(PropPart::Count)), i >= int(PropPart::Count));
        Mesh again = *m;
        WeldEqualVertices(again);
        EXPECT_EQ(again.vertexCount(), m->vertexCount()) << m->name << ": corners left to join";
    }
}

TEST(PropMeshesTest, EveryPartIsClosedAndFacesOutward) {
    for (int i = 0; i < 2 * int(PropPart::Count); ++i) {
        const MeshPtr& m = PropMesh(PropPart(i % int(PropPart::Count)), i >= int(PropPart::Count));
        ASSERT_GT(m->triangleCount(), 0) << m->name;
        EXPECT_LE(m->triangleCount(), 600) << m->name << ": a few polygons";
        // Each face's winding agrees with its normal (the pass culls by winding).
        for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
            const glm::vec3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                            c = m->vertices[m->triangles[t + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m->normals[m->triangles[t]]), 0.0f)
                << m->name;
        }
    }
}

class SceneryRenderTest : public RenderTest {};

TEST_F(SceneryRenderTest, SkyRisesFromTheHorizonOverGroundToTheHorizon) {
    // A level camera looking slightly up, so that both sky and ground show.
    GameObject* cam = AddCamera({0, 3, 0}, {-8, 0, 0});
    Scenery* scenery = cam->AddComponent<Scenery>();
    scenery->style.skyTop = {0.1f, 0.15f, 0.6f, 1.0f};
    scenery->style.ground = {0.25f, 0.6f, 0.2f, 1.0f};
    Pixels img = Draw();
    Keep(img, "scenery-sky-ground");
    const glm::vec3 top = Mean(img, {0, 0, 1, 0.05f});
    const glm::vec3 nearHorizon = Mean(img, {0, 0.56f, 1, 0.6f});  // the horizon is at 0.62
    const glm::vec3 background(0.55f, 0.80f, 0.98f);
    EXPECT_TRUE(Near(nearHorizon, background, 0.12f)) << "the sky starts at the fog's colour";
    EXPECT_LT(top.r, nearHorizon.r - 0.15f) << "and darkens to its top colour";
    EXPECT_LT(top.g, nearHorizon.g - 0.15f);
    // Below the horizon: ground, greenest nearest the camera, no background left.
    EXPECT_GT(Share(img, {0, 0.9f, 1, 1}, Greenish), 0.95f);
    EXPECT_EQ(Share(img, {0, 0.75f, 1, 1}, [&](glm::vec3 c) { return Near(c, background, 0.04f); }),
              0.0f);
}

TEST(SkyDomeTest, ItsLowestRingLiesBelowTheGroundsEdgeOrGoesAllTheWayDown) {
    struct Case {
        float above, farPlane;
        bool allTheWay;
    };
    for (const Case& c :
         {Case{4.5f, 1000.0f, false}, Case{300.0f, 1000.0f, false}, Case{2.0f, 150.0f, false},
          Case{0.0f, 1000.0f, true}, Case{-3.0f, 1000.0f, true}, Case{50.0f, 40.0f, true}}) {
        const float lowest = SkyPass::LowestRing(c.above, c.farPlane);
        if (c.allTheWay) {
            EXPECT_EQ(lowest, -1.0f) << c.above << " " << c.farPlane;
            continue;
        }
        // The farthest ground the camera sees along any bearing: the disc's
        // polygon and the far plane both stop it no nearer than this.
        const float reach = std::min(SkyPass::kGroundRadius * 0.98f, c.farPlane * 0.98f);
        const float edge = -c.above / std::sqrt(c.above * c.above + reach * reach);
        EXPECT_LT(lowest, edge) << c.above << " " << c.farPlane;
        EXPECT_GT(lowest, edge - 0.05f) << "not far below it: those pixels are the ground's";
    }
}

TEST_F(SceneryRenderTest, SkyAndGroundLeaveNoPixelUndrawn) {
    // The sky does not reach below the ground's edge and nothing clears the
    // colour: whatever the camera's height and pitch, every pixel is drawn.
    struct Pose {
        glm::vec3 at, euler;
        float farPlane;
    };
    for (const Pose& pose : {Pose{{0, 3, 0}, {-8, 0, 0}, 1000}, Pose{{0, 9, 0}, {0, 90, 4}, 1000},
                             Pose{{0, 240, 0}, {12, 30, 0}, 1000}, Pose{{0, 6, 0}, {-2, 0, 0}, 120},
                             Pose{{0, -4, 0}, {-30, 0, 0}, 1000}}) {
        Engine::Get().Clear();
        GameObject* cam = AddCamera(pose.at, pose.euler);
        cam->GetComponent<Camera>()->farClipPlane = pose.farPlane;
        Scenery* scenery = cam->AddComponent<Scenery>();
        scenery->style.skyTop = {0.1f, 0.15f, 0.6f, 1.0f};
        scenery->style.ground = {0.25f, 0.6f, 0.2f, 1.0f};
        Input::SetScreenSize(160, 240);
        RenderTarget target;
        std::string err;
        ASSERT_TRUE(target.Create(160, 240, &err)) << err;
        target.Bind();
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer_->Render(160, 240);
        const Pixels img = target.Read();
        RenderTarget::Unbind();
        EXPECT_EQ(Share(img, {},
                        [](glm::vec3 c) {
                            return Near(c, {1, 0, 1}, 0.1f);
                        }),
                  0.0f)
            << pose.at.y << " m up, pitch " << pose.euler.x << ", far plane " << pose.farPlane;
    }
}

TEST_F(SceneryRenderTest, WithoutSceneryTheBackgroundIsPlain) {
    AddCamera({0, 3, 0}, {-8, 0, 0});
    Pixels img = Draw();
    const glm::vec3 background(0.55f, 0.80f, 0.98f);
    EXPECT_GT(Share(img, {}, [&](glm::vec3 c) { return Near(c, background, 0.03f); }), 0.99f);
}

}  // namespace
