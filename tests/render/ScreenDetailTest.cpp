#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "effects/KindIconShapes.h"
#include "platform/media/MeshDetail.h"
#include "platform/media/Primitives.h"
#include "platform/render/ScreenDetail.h"

using namespace eng;

namespace {

// Distance from the round part's axis (y for the upright ones, none for a sphere).
float RoundDistance(const MeshDetail& detail, glm::vec3 p) {
    return glm::length(p * detail.axes);
}

TEST(ScreenDetailTest, EveryCoarserFormKeepsTheBoundsTheWindingAndTheRoundShape) {
    std::vector<MeshPtr> round;
    for (const char* name : {"sphere", "cylinder", "capsule"}) round.push_back(MakePrimitive(name));
    round.push_back(KindIconShapes::PlateMesh());
    for (const MeshPtr& fine : round) {
        ASSERT_TRUE(fine->detail) << fine->name;
        const MeshDetail& detail = *fine->detail;
        ASSERT_FALSE(detail.coarser.empty()) << fine->name;
        float lastPixels = 1e9f;
        for (const MeshDetail::Level& level : detail.coarser) {
            const Mesh& m = *level.mesh;
            EXPECT_LT(m.triangleCount(), fine->triangleCount()) << m.name;
            EXPECT_LT(level.maxPixels, lastPixels) << m.name << ": finest first";
            lastPixels = level.maxPixels;
            // The extremes are kept: a box of the same size round the same centre.
            EXPECT_LT(glm::length(m.bounds.center - fine->bounds.center), 1e-4f) << m.name;
            EXPECT_LT(glm::length(m.bounds.extents - fine->bounds.extents), 1e-4f) << m.name;
            for (const glm::vec3& p : m.vertices)
                EXPECT_LE(RoundDistance(detail, p), detail.radius + 1e-4f) << m.name;
            for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
                const glm::vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                                c = m.vertices[m.triangles[t + 2]];
                const glm::vec3 n = m.normals[m.triangles[t]] + m.normals[m.triangles[t + 1]] +
                                    m.normals[m.triangles[t + 2]];
                // Either side shows on the plate; the others face outward.
                if (fine->name != "icon:plate") {
                    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << m.name;
                }
            }
        }
    }
}

TEST(ScreenDetailTest, TheCoarsestFormAllowedAtASizeIsChosen) {
    const MeshPtr sphere = MakePrimitive("sphere");
    // Sixteen segments lie within r (1 - cos(pi / 16)) of the sphere: a quarter pixel at 13.0.
    EXPECT_NEAR(MaxPixelsFor(16), 13.01f, 0.01f);
    EXPECT_NEAR(MaxPixelsFor(8) * (1.0f - std::cos(3.14159265f / 8.0f)), kDetailPixels, 1e-5f);
    struct Case {
        float pixels;
        const char* name;
    };
    const Case cases[] = {
        {1e6f, "sphere"}, {7.5f, "sphere"}, {7.0f, "sphere-12"}, {0.01f, "sphere-12"}};
    for (const Case& c : cases)
        EXPECT_EQ(DetailAt(sphere, c.pixels)->name, c.name) << c.pixels << " pixels";

    // Of several forms, the coarsest allowed.
    auto several = std::make_shared<Mesh>();
    AttachRoundDetail(*several, 0.5f, glm::vec3(1.0f), {16, 8}, [](int n) {
        auto m = std::make_shared<Mesh>();
        m->name = std::to_string(n);
        return m;
    });
    EXPECT_EQ(DetailAt(several, 20.0f), several);
    EXPECT_EQ(DetailAt(several, 10.0f)->name, "16");
    EXPECT_EQ(DetailAt(several, 2.0f)->name, "8");

    // A mesh changed since it was made draws as itself; an unchanged copy may stand in.
    auto dented = std::make_shared<Mesh>(*sphere);
    EXPECT_NE(DetailAt(dented, 1.0f), dented);
    dented->MarkChanged();
    EXPECT_EQ(DetailAt(dented, 1.0f), dented);
    const MeshPtr box = MakePrimitive("box");
    EXPECT_EQ(DetailAt(box, 1.0f), box) << "no coarser forms";
}

TEST(ScreenDetailTest, TheRadiusOnScreenFollowsDistanceScaleAndTheTarget) {
    CameraView view = MakeCameraView(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 60.0f, 0.1f, 500.0f,
                                     540.0f / 960.0f);
    view.pixelHeight = 960;
    const MeshPtr sphere = MakePrimitive("sphere");
    // The camera looks along +z: a sphere of diameter 1, 100 m ahead, is about 4.2 pixels round.
    auto at = [](glm::vec3 p, float scale) {
        return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
    };
    const float far = RoundPixels(*sphere, at({0, 0, 100}, 1.0f), view);
    const float expected = 0.5f / std::tan(glm::radians(30.0f)) * 480.0f / (100.0f - 0.866f);
    EXPECT_NEAR(far, expected, 0.01f * expected);
    EXPECT_NEAR(RoundPixels(*sphere, at({0, 0, 50.0f}, 0.5f), view), far, 0.01f * far);
    EXPECT_EQ(ScreenDetail(sphere, at({0, 0, 100}, 1.0f), view)->name, "sphere-12");
    EXPECT_EQ(ScreenDetail(sphere, at({0, 0, 5}, 1.0f), view), sphere) << "near: all of it";
    // A tall thin cylinder: its round part is as wide as its x and z scale, not its height.
    const MeshPtr cylinder = MakePrimitive("cylinder");
    const glm::mat4 pole = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 40}), {0.2f, 5, 0.2f});
    EXPECT_LT(RoundPixels(*cylinder, pole, view),
              0.3f * RoundPixels(*sphere, at({0, 0, 40}, 1.0f), view));

    EXPECT_TRUE(std::isinf(RoundPixels(*sphere, at({0, 0, -20}, 1.0f), view))) << "behind";
    EXPECT_TRUE(std::isinf(RoundPixels(*sphere, at({0, 0, 0.5f}, 1.0f), view))) << "reaching";
    view.pixelHeight = 0;
    EXPECT_EQ(ScreenDetail(sphere, at({0, 0, 100}, 1.0f), view), sphere) << "target not known";
}

}  // namespace
