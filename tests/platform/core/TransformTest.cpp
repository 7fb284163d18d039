/*
 * Tests the conversion between Euler angles in degrees and quaternions, and the way positions pass
 * through a parent's transform. Vectors are compared axis by axis with a tolerance, since
 * rotations leave small rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "EngineFixture.h"
#include "platform/core/Engine.h"

using namespace eng;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, PositiveYawTurnsForwardTowardPlusX) {
    ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Positive pitch looks down.
    EXPECT_LT((EulerToQuat({30, 0, 0}) * glm::vec3(0, 0, 1)).y, 0.0f);
}

// The looser tolerance is in degrees and allows for the error of going both ways in floats.
TEST(Euler, RoundTripsWithinZeroTo360) {
    const glm::vec3 cases[] = {
        {0, 0, 0}, {32.884f, 348.892f, 0}, {10, 20, 30}, {350, 5, 270}, {0, 270, 0}};
    for (auto& c : cases) ExpectNear(QuatToEuler(EulerToQuat(c)), c, 2e-3f);
    // Negative angles read back in [0, 360).
    ExpectNear(QuatToEuler(EulerToQuat({0, -11.108f, 0})), {0, 348.892f, 0}, 2e-3f);
}

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, WorldPoseThroughParents) {
    Engine& e = Engine::Get();
    GameObject* p = e.CreateObject("p");
    p->transform().localPosition = {10, 0, 0};
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().localScale = glm::vec3(2);
    GameObject* c = e.CreateObject("c", &p->transform());
    c->transform().localPosition = {0, 0, 1};
    // Scale first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns to (2,
    // 0, 0) and lands at (12, 0, 0).
    ExpectNear(c->transform().position(), {12, 0, 0});
    c->transform().SetPosition({10, 0, 4});
    // The same steps undone: the offset (0, 0, 4) turns back to (-4, 0, 0) and halves to (-2, 0,
    // 0).
    ExpectNear(c->transform().localPosition, {-2, 0, 0});
    // Re-parenting keeps the world pose, or the local values when asked.
    c->transform().SetParent(nullptr, true);
    ExpectNear(c->transform().position(), {10, 0, 4});
    c->transform().SetParent(&p->transform(), false);
    ExpectNear(c->transform().localPosition, {10, 0, 4});
    EXPECT_EQ(p->transform().Find("c"), &c->transform());
}

}  // namespace
