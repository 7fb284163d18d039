// Transform shortcuts: moves, one axis, rotations, scale, punch and jump.
#include <cmath>

#include "TweenFixture.h"
#include "platform/core/Transform.h"

using namespace eng;

namespace {
// Runs transform tweens on real objects and compares the transform partway through and at the end.
// Most tests use linear easing, so half the time means half the distance and the expected numbers
// can be worked out by hand. Table-driven tests clear the engine before each case, which keeps
// objects and tweens of the previous case out of the next. Positions and scales are compared by
// component, rotations through the quaternion dot product.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Same rotation (q and -q are one rotation).
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1
    // means no difference. The tolerance lets through about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
}
}  // namespace

TEST_F(TweenTest, MoveInWorldAndLocalSpace) {
    GameObject* parent = Make("parent");
    GameObject* child = Engine::Get().CreateObject("child", &parent->transform());
    // With the parent at x = 10 the child starts at world x = 10. Moving to world 12 passes 11
    // halfway and ends at local x = 2, which is also where the local move below starts.
    parent->transform().localPosition = glm::vec3(10, 0, 0);
    Tweens::Move(child->transform(), glm::vec3(12, 0, 0), 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    ExpectNear(child->transform().position(), glm::vec3(11, 0, 0));
    Advance(0.5f);
    ExpectNear(child->transform().localPosition, glm::vec3(2, 0, 0));
    Tweens::LocalMove(child->transform(), glm::vec3(0, 4, 0), 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    ExpectNear(child->transform().localPosition, glm::vec3(1, 2, 0));
}

TEST_F(TweenTest, OneAxisLeavesTheOthersLive) {
    struct Case {
        bool local;
        int axis;
    };
    const Case cases[] = {{true, 0}, {true, 1}, {true, 2}, {false, 0}, {false, 2}};
    for (const auto& c : cases) {
        Engine::Get().Clear();
        GameObject* go = Make();
        Transform& t = go->transform();
        t.localPosition = glm::vec3(1, 1, 1);
        if (c.local)
            Tweens::LocalMoveAxis(t, c.axis, 5.0f, 1.0f).SetEase(Ease::Linear);
        else
            Tweens::MoveAxis(t, c.axis, 5.0f, 1.0f).SetEase(Ease::Linear);
        Advance(0.5f);
        // Another system moves the object meanwhile; only the tweened axis is overwritten.
        t.localPosition += glm::vec3(1.0f);
        Advance(0.5f);
        glm::vec3 expected(2.0f);
        expected[c.axis] = 5.0f;
        SCOPED_TRACE(testing::Message() << "local " << c.local << " axis " << c.axis);
        ExpectNear(t.localPosition, expected);
    }
}

TEST_F(TweenTest, BadAxisIsRefused) {
    GameObject* go = Make();
    // Emptying the log first means the error found below must come from this call.
    Log::Clear();
    // Valid axes are 0, 1 and 2. A refused call returns an invalid handle, logs an error and adds
    // nothing to the tween list.
    EXPECT_FALSE(Tweens::LocalMoveAxis(go->transform(), 3, 1.0f, 1.0f).IsValid());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "axis"));
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, EulerRotationModes) {
    struct Case {
        glm::vec3 start, end;
        RotateMode mode;
        glm::vec3 halfway;
    };
    // Shortest reduces the difference to the smaller turn: 350 to 10 is +20, so halfway is 360,
    // the same as 0. Beyond360 takes the angles as given, so 0 to 270 passes 135 instead of -45.
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, RotateMode::Shortest, {0, 0, 0}},  // through 0, not through 180
        {{0, 0, 0}, {0, 0, -115}, RotateMode::Shortest, {0, 0, -57.5f}},
        {{0, 0, 0}, {0, 270, 0}, RotateMode::Shortest, {0, -45, 0}},  // -90 is shorter
        {{0, 0, 0}, {0, 270, 0}, RotateMode::Beyond360, {0, 135, 0}},
        {{0, 0, 0}, {0, 720, 0}, RotateMode::Beyond360, {0, 360, 0}},
    };
    for (const auto& c : cases) {
        Engine::Get().Clear();
        GameObject* go = Make();
        go->transform().SetLocalEulerAngles(c.start);
        Tweens::LocalRotate(go->transform(), c.end, 1.0f, c.mode).SetEase(Ease::Linear);
        Advance(0.5f);
        ExpectSameRotation(go->transform().localRotation, EulerToQuat(c.halfway));
        Advance(0.5f);
        // The end is compared as a rotation, not as angles, so arriving at -90 counts as reaching
        // 270.
        ExpectSameRotation(go->transform().localRotation, EulerToQuat(c.end));
    }
}

TEST_F(TweenTest, AxisAddRotatesByTheAngles) {
    // The tilt about x is needed to tell the two modes apart: with no starting rotation, both
    // multiplication orders below would give the same result.
    const glm::quat start = EulerToQuat(glm::vec3(30, 0, 0));
    const glm::quat add = EulerToQuat(glm::vec3(0, 90, 0));
    for (RotateMode mode : {RotateMode::WorldAxisAdd, RotateMode::LocalAxisAdd}) {
        Engine::Get().Clear();
        GameObject* go = Make();
        go->transform().localRotation = start;
        Tweens::Rotate(go->transform(), glm::vec3(0, 360, 0), 1.0f, mode).SetEase(Ease::Linear);
        Advance(0.25f);
        // A quarter of 360 degrees is the 90 in `add`. Multiplying on the left turns about the
        // world axes, on the right about the object's own tilted axes.
        ExpectSameRotation(go->transform().rotation(),
                           mode == RotateMode::WorldAxisAdd ? add * start : start * add);
        Advance(0.75f);
        ExpectSameRotation(go->transform().rotation(), start);  // a full turn
    }
}

TEST_F(TweenTest, RotateQuaternionTakesTheShortWay) {
    GameObject* parent = Make("parent");
    GameObject* go = Engine::Get().CreateObject("child", &parent->transform());
    // The child has no local rotation of its own, so it starts at world 45. The short way to -45
    // is 90 degrees through 0; the long way would pass 180. The target is in world space, so the
    // parent's 45 must be taken out of what is written locally.
    parent->transform().SetLocalEulerAngles(glm::vec3(0, 45, 0));
    const glm::quat end = EulerToQuat(glm::vec3(0, -45, 0));
    Tweens::RotateQuaternion(go->transform(), end, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    ExpectSameRotation(go->transform().rotation(), EulerToQuat(glm::vec3(0, 0, 0)));
    Advance(0.5f);
    ExpectSameRotation(go->transform().rotation(), end);
}

TEST_F(TweenTest, ScaleUniformAndVector) {
    GameObject* go = Make();
    Tweens::Scale(go->transform(), 0.0f, 0.4f).SetEase(Ease::InQuad);
    Advance(0.2f, 0.1f);
    // InQuad at half time is 0.25, so going from 1 to 0 leaves 0.75.
    ExpectNear(go->transform().localScale, glm::vec3(0.75f));
    Advance(0.2f, 0.1f);
    ExpectNear(go->transform().localScale, glm::vec3(0.0f));
    Tweens::Scale(go->transform(), glm::vec3(10, 1.25f, 2), 1.0f);
    Advance(1.0f);
    ExpectNear(go->transform().localScale, glm::vec3(10, 1.25f, 2));
}

TEST_F(TweenTest, PunchSwingsAndReturnsToTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    // Covers a full backward swing, none, a half-strength one, and a vibrato of 0, which means no
    // movement at all.
    const Case cases[] = {{10, 1.0f}, {10, 0.0f}, {3, 0.5f}, {0, 1.0f}};
    for (const auto& c : cases) {
        Engine::Get().Clear();
        GameObject* go = Make();
        go->transform().localScale = glm::vec3(2.0f);
        Tweens::PunchScale(go->transform(), glm::vec3(0.2f, 0.2f, 0.0f), 0.5f, c.vibrato,
                           c.elasticity);
        float lo = 2.0f, hi = 2.0f;
        // 32 frames of 1/64 s make exactly the 0.5 s duration. 1/64 has an exact binary form, so
        // the sum carries no rounding error and the punch finishes on the last frame.
        for (int i = 0; i < 32; ++i) {
            Engine::Get().Tick(1.0f / 64);
            const float x = go->transform().localScale.x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            // The punch has no z part, so z must stay exactly 2 throughout, not merely close to
            // it.
            EXPECT_EQ(go->transform().localScale.z, 2.0f);
        }
        SCOPED_TRACE(testing::Message()
                     << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        // Exact equality: a small error left after each punch would add up when punches are
        // repeated.
        EXPECT_EQ(go->transform().localScale, glm::vec3(2.0f));
        EXPECT_LE(hi, 2.2f + 1e-5f);
        if (c.vibrato == 0) {
            EXPECT_EQ(hi, 2.0f);
            continue;
        }
        EXPECT_GT(hi, 2.1f);  // the first swing comes near the full punch
        // Elasticity limits the swing to the far side of the start. At 0.5 the 0.2 punch may go
        // down to 1.9, and at 0 it may not go below 2 beyond rounding.
        EXPECT_GE(lo, 2.0f - 0.2f * c.elasticity - 1e-5f);
        if (c.elasticity > 0.0f) {
            EXPECT_LT(lo, 2.0f - 0.02f * c.elasticity);
        }
        EXPECT_EQ(Tweens::Count(), 0u);
    }
}

TEST_F(TweenTest, PunchRotationAndGetterSetterPunch) {
    GameObject* go = Make();
    Tweens::PunchRotation(go->transform(), glm::vec3(0, 0, 5), 1.0f, 10, 1.0f);
    glm::vec3 value(1.0f);
    float maxOffset = 0.0f;
    // This punch has no target object and reaches the value only through the getter and setter.
    // The update callback records the largest offset, since the value is back at its start when
    // the test looks at it.
    Tweens::Punch(
        nullptr, [&] { return value; }, [&](glm::vec3 v) { value = v; }, glm::vec3(0, 1, 0), 1.0f)
        .OnUpdate([&] { maxOffset = std::max(maxOffset, std::abs(value.y - 1.0f)); });
    bool turned = false;
    for (int i = 0; i < 20; ++i) {
        Engine::Get().Tick(0.05f);
        // A dot product below 0.99999 with the identity means a turn of more than about half a
        // degree, well within the 5 degree punch.
        turned |=
            std::abs(glm::dot(go->transform().localRotation, glm::quat(1, 0, 0, 0))) < 0.99999f;
    }
    EXPECT_TRUE(turned);
    ExpectSameRotation(go->transform().localRotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(value, glm::vec3(1.0f));
    EXPECT_GT(maxOffset, 0.5f);
}

TEST_F(TweenTest, JumpArcsAndLandsOnTheEnd) {
    struct Case {
        int jumps;
        float at;
        glm::vec3 expected;  // linear easing, from (0,0,0) to (4,0,2), power 2, 1 s
    };
    // The heights follow one parabola per jump, 4 * power * u * (1 - u), with u the progress
    // within that jump. One jump at 0.25 gives 4 * 2 * 0.25 * 0.75 = 1.5. With two jumps, 0.25 is
    // the top of the first and 0.5 is the landing between them. The x and z parts run straight
    // through all jumps.
    const Case cases[] = {
        {1, 0.5f, {2, 2, 1}}, {1, 0.25f, {1, 1.5f, 0.5f}}, {1, 1.0f, {4, 0, 2}},
        {2, 0.5f, {2, 0, 1}}, {2, 0.25f, {1, 2, 0.5f}},    {2, 1.0f, {4, 0, 2}},
    };
    for (const auto& c : cases) {
        Engine::Get().Clear();
        GameObject* go = Make();
        Tweens::Jump(go->transform(), glm::vec3(4, 0, 2), 2.0f, c.jumps, 1.0f)
            .SetEase(Ease::Linear);
        Advance(c.at);
        SCOPED_TRACE(testing::Message() << "jumps " << c.jumps << " at " << c.at);
        ExpectNear(go->transform().position(), c.expected);
    }
}

TEST_F(TweenTest, JumpWithDefaultEasingEndsExactlyAndStartsAfterItsDelay) {
    GameObject* go = Make();
    go->transform().localPosition = glm::vec3(0, 1, 0);
    Tweens::Jump(go->transform(), glm::vec3(3, 1, -2), 5.0f, 1, 0.5f).SetDelay(0.2f);
    // Four frames use up the delay exactly, and the object must not have moved yet.
    Advance(0.2f, 0.05f);
    EXPECT_EQ(go->transform().position(), glm::vec3(0, 1, 0));
    go->transform().localPosition =
        glm::vec3(1, 1, 0);  // moved before the jump begins: it leaves from here
    Engine::Get().Tick(0.05f);
    EXPECT_GT(go->transform().position().y, 1.0f);
    // A path still leaving from x = 0 would be below 1 this early: a tenth of the time under
    // out-quad covers 0.19 of the way to 3, which is 0.57.
    EXPECT_GT(go->transform().position().x, 1.0f);
    Advance(0.5f, 0.05f);
    // By now 0.75 s have passed against 0.7 s of delay and jump. The comparison is exact, so the
    // last write has to land on the end point itself.
    EXPECT_EQ(go->transform().position(), glm::vec3(3, 1, -2));
}
