// The runner's drawn motion: the stride keeps pace with the speed, the figure
// leans into the steering, squashes at a gate, stumbles and shakes the camera on
// a knock-back, cheers at the win and scrubs on a wall; each settles back.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "effects/CharacterMotion.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

glm::vec3 At(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}
// The foot of the left leg, in the body's space.
float FootZ(const CharacterPose& p) {
    return At(p.legLeft, {-0.12f, -1.0f, 0.0f}).z;
}
void Play(CharacterMotion& m, const MotionInput& in, float seconds) {
    for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) m.Step(in, kDt);
}
bool Still(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(m[c][r] - (c == r ? 1.0f : 0.0f)) > 2e-3f) return false;
    return true;
}

// Full strides in `seconds` at `speed`, counted as the left foot passing forward under the hip.
int Strides(float speed, float seconds) {
    CharacterMotion m;
    MotionInput in;
    in.forwardSpeed = speed;
    Play(m, in, 1.0f);  // into the gait
    int passes = 0;
    float last = FootZ(m.Pose());
    for (int i = 0; i < int(seconds / kDt); ++i) {
        m.Step(in, kDt);
        const float z = FootZ(m.Pose());
        if (last < 0.0f && z >= 0.0f) ++passes;
        last = z;
    }
    return passes;
}

TEST(CharacterMotion, TheStrideKeepsPaceWithTheSpeed) {
    // Feet that keep to the ground: one stride per kStride of road.
    EXPECT_NEAR(Strides(5.2f, 10.0f), 20, 1);
    EXPECT_NEAR(Strides(10.4f, 10.0f), 40, 1);
    // Standing, the legs come to rest.
    CharacterMotion m;
    MotionInput in;
    in.forwardSpeed = 8.0f;
    Play(m, in, 1.0f);
    in.forwardSpeed = 0.0f;
    Play(m, in, 1.0f);
    EXPECT_TRUE(Still(m.Pose().legLeft));
    EXPECT_TRUE(Still(m.Pose().body));
}

struct LeanCase {
    float side;
    float sign;  // where the head goes: + to the right
};
class Lean : public ::testing::TestWithParam<LeanCase> {};

TEST_P(Lean, TheFigureLeansIntoTheSteering) {
    CharacterMotion m;
    MotionInput in;
    in.forwardSpeed = 8.0f;
    in.sideSpeed = GetParam().side;
    Play(m, in, 0.5f);
    const float headX = At(m.Pose().upper, {0.0f, 0.46f, 0.0f}).x;
    if (GetParam().sign == 0.0f)
        EXPECT_NEAR(headX, 0.0f, 1e-3f);
    else
        EXPECT_GT(headX * GetParam().sign, 0.1f);
    EXPECT_LT(std::abs(headX), 0.35f);  // leaning, not falling over
}

INSTANTIATE_TEST_SUITE_P(Table, Lean,
                         ::testing::Values(LeanCase{6.0f, 1.0f}, LeanCase{-6.0f, -1.0f},
                                           LeanCase{0.0f, 0.0f}, LeanCase{40.0f, 1.0f}));

TEST(CharacterMotion, AGateSquashesTheFigureAndItSpringsBack) {
    CharacterMotion m;
    MotionInput in;
    in.squash = true;
    m.Step(in, kDt);
    in.squash = false;
    Play(m, in, 0.03f);
    const glm::mat4 squashed = m.Pose().body;
    EXPECT_LT(At(squashed, {0, 2, 0}).y, 1.8f);   // shorter
    EXPECT_GT(At(squashed, {1, 0, 0}).x, 1.05f);  // and wider, from the feet
    EXPECT_NEAR(At(squashed, {0, 0, 0}).y, 0.0f, 1e-5f);
    Play(m, in, 1.0f);
    EXPECT_TRUE(Still(m.Pose().body));
}

TEST(CharacterMotion, AKnockBackStumblesAndShakesTheCameraOnce) {
    CharacterMotion m;
    MotionInput in;
    in.knocked = true;
    Play(m, in, 0.2f);
    const CharacterPose p = m.Pose();
    EXPECT_LT(At(p.body, {0, 2, 0}).z, -0.3f);  // thrown back
    EXPECT_GT(glm::length(p.cameraJolt), 0.01f);
    // Still knocked, but the stumble and the shake were for its start.
    Play(m, in, 0.6f);
    EXPECT_TRUE(Still(m.Pose().body));
    EXPECT_EQ(m.Pose().cameraJolt, glm::vec3(0.0f));
    in.knocked = false;
    m.Step(in, kDt);
    in.knocked = true;
    m.Step(in, kDt);
    EXPECT_GT(glm::length(m.Pose().cameraJolt), 0.0f);  // the next knock shakes again
}

// Reduced motion: the same knock-back, gate and win draw no camera shake and
// a third of the stumble, squash and hop.
TEST(CharacterMotion, ReducedMotionShakesNothingAndSwingsAThird) {
    struct Swing {
        glm::vec3 jolt{0.0f};
        float lean = 0.0f, squash = 0.0f, hop = 0.0f;
    };
    auto measure = [](bool reduced) {
        Swing s;
        CharacterMotion knock;
        MotionInput in;
        in.reduced = reduced;
        in.knocked = true;
        for (int i = 0; i < 12; ++i) {
            knock.Step(in, kDt);
            s.jolt = glm::max(s.jolt, glm::abs(knock.Pose().cameraJolt));
            s.lean = std::max(s.lean, -At(knock.Pose().body, {0, 2, 0}).z);
        }
        CharacterMotion gate;
        in.knocked = false;
        in.squash = true;
        gate.Step(in, kDt);
        in.squash = false;
        Play(gate, in, 0.05f);
        s.squash = 2.0f - At(gate.Pose().body, {0, 2, 0}).y;
        CharacterMotion win;
        in.won = true;
        for (int i = 0; i < 60; ++i) {
            win.Step(in, kDt);
            s.hop = std::max(s.hop, At(win.Pose().body, {0, 0, 0}).y);
        }
        return s;
    };
    const Swing full = measure(false), reduced = measure(true);
    EXPECT_GT(glm::length(full.jolt), 0.05f);
    EXPECT_EQ(reduced.jolt, glm::vec3(0.0f));
    for (auto [f, r] : {std::pair{full.lean, reduced.lean}, std::pair{full.squash, reduced.squash},
                        std::pair{full.hop, reduced.hop}}) {
        EXPECT_GT(f, 0.05f);
        EXPECT_NEAR(r, f / 3.0f, f * 0.08f);
    }
}

TEST(CharacterMotion, TheWinRaisesBothArmsAndHops) {
    CharacterMotion m;
    MotionInput in;
    in.won = true;
    float highest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        m.Step(in, kDt);
        highest = std::max(highest, At(m.Pose().body, {0, 0, 0}).y);
    }
    const CharacterPose p = m.Pose();
    // The hands (the far end of each arm) high above the shoulders.
    EXPECT_GT(At(p.armLeft, {-0.17f, 0.12f, 0.34f}).y, 0.35f);
    EXPECT_GT(At(p.armRight, {0.17f, 0.12f, 0.34f}).y, 0.35f);
    EXPECT_GT(highest, 0.2f);
}

TEST(CharacterMotion, OnAWallTheHandScrubsFromSideToSide) {
    CharacterMotion m;
    MotionInput in;
    in.sliding = true;
    Play(m, in, 0.5f);
    float lo = 1.0f, hi = -1.0f;
    for (int i = 0; i < 60; ++i) {
        m.Step(in, kDt);
        const float x = At(m.Pose().hand, {0, 0, 0}).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_GT(hi - lo, 0.2f);
    EXPECT_TRUE(Still(m.Pose().legLeft));  // scrubbing, not running
    in.sliding = false;
    Play(m, in, 1.0f);
    EXPECT_NEAR(At(m.Pose().hand, {0, 0, 0}).x, 0.0f, 1e-3f);
}

}  // namespace
