/*
 * Checks the angle conversions and the positions of objects in a parent chain. The Euler tests
 * need no engine; the others create objects through it and compare world values with ones worked
 * out by hand or by multiplying matrices. The last test changes a chain step by step and asks for
 * the world matrix before and after each change, so that a stale kept matrix would show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/SameBits.h"

using namespace eng;

namespace {

// Compares axis by axis, so a failure says which one is off.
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

TEST(Euler, RoundTripsWithinZeroTo360) {
    const glm::vec3 cases[] = {
        {0, 0, 0}, {32.884f, 348.892f, 0}, {10, 20, 30}, {350, 5, 270}, {0, 270, 0}};
    // The tolerance is in degrees and wider than the default, since the angles go through a
    // quaternion and back in floats.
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
    // The parent doubles (0, 0, 1) to (0, 0, 2), its yaw of 90 turns that to (2, 0, 0), and its
    // position adds 10 to x.
    ExpectNear(c->transform().position(), {12, 0, 0});
    c->transform().SetPosition({10, 0, 4});
    // The way back: (0, 0, 4) from the parent turns to (-4, 0, 0), and halving it for the scale
    // gives -2.
    ExpectNear(c->transform().localPosition, {-2, 0, 0});
    // Re-parenting keeps the world pose, or the local values when asked.
    c->transform().SetParent(nullptr, true);
    ExpectNear(c->transform().position(), {10, 0, 4});
    c->transform().SetParent(&p->transform(), false);
    ExpectNear(c->transform().localPosition, {10, 0, 4});
    EXPECT_EQ(p->transform().Find("c"), &c->transform());
}

// The world matrix is kept between asks: each change up the chain, made after it
// was asked for, shows in the next ask, equal to the product worked out afresh.
TEST_F(TransformTest, KeptWorldMatrixFollowsEveryChangeUpTheChain) {
    Engine& e = Engine::Get();
    Transform& other = e.CreateObject("other")->transform();
    other.localPosition = {0, 5, 0};
    Transform& top = e.CreateObject("top")->transform();
    Transform& mid = e.CreateObject("mid", &top)->transform();
    Transform& leaf = e.CreateObject("leaf", &mid)->transform();
    top.localPosition = {1, 2, 3};
    mid.SetLocalEulerAngles({0, 30, 0});
    leaf.localPosition = {0, 0, 1};
    // Asked for now so that this root already has a kept matrix when the middle is moved under it.
    ASSERT_EQ(other.localToWorldMatrix()[3], glm::vec4(0, 5, 0, 1));
    // The local matrix built anew as translation, then rotation, then scale; the order matters for
    // the bits compared below.
    auto afresh = [](const Transform& t) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition);
        m *= glm::mat4_cast(t.localRotation);
        return glm::scale(m, t.localScale);
    };
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    // The changes are made in this order and add up, so a row starts from what the rows before it
    // left. The step from 0 to -0 is there because the two compare as equal, and a check for
    // changes using == would miss it.
    const Case cases[] = {
        {"the root moves", [&] { top.localPosition.x = 4.0f; }},
        {"the root flattens", [&] { top.localScale.x = 0.0f; }},
        {"a zero scale changes sign", [&] { top.localScale.x = -0.0f; }},
        {"the middle turns",
         [&] {
             mid.SetLocalEulerAngles({10, 45, 0});
         }},
        // Last before the moves, so that no local change comes with them.
        {"the leaf grows",
         [&] {
             leaf.localScale = {2, 1, 1};
         }},
        {"the middle moves to another root", [&] { mid.SetParent(&other, false); }},
        {"the middle is a root", [&] { mid.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // This ask fills the kept matrix. Without it the change would have nothing stale to
        // expose.
        const glm::mat4 before = leaf.localToWorldMatrix();
        EXPECT_EQ(leaf.localToWorldMatrix(), before) << "asked again unchanged";
        c.make();
        glm::mat4 want = afresh(leaf);
        // Ancestors are multiplied on from the left, nearest first, up to the root.
        for (const Transform* p = leaf.parent(); p; p = p->parent()) want = afresh(*p) * want;
        // Bit for bit: a zero's sign counts.
        EXPECT_TRUE(SameBits(leaf.localToWorldMatrix(), want));
        for (const Transform* t : {&leaf, &mid, &top})
            EXPECT_TRUE(SameBits(t->localMatrix(), afresh(*t)));
    }
}

}  // namespace
