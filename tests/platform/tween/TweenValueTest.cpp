// Tween values over time: default easing, delays, start values, loops, relative, snapping.
#include <cmath>

#include "TweenFixture.h"

using namespace eng;

namespace {
// Samples tweened values at chosen times and compares them with numbers worked out by hand. The
// out-quad formula here stands apart from the engine's easing code, so the default curve is
// checked against a separate calculation. Tweens write straight into local variables or through
// getters and setters, and take their start value when movement begins, not when they are created.
// The tests build on this by changing a variable between creation and the first step.
float OutQuad(float t) {
    return t * (2.0f - t);
}
}  // namespace

TEST_F(TweenTest, FloatFollowsOutQuadByDefault) {
    struct Case {
        float at, expected;
    };
    // Out-quad covers most of the way early: 4.375 at a quarter of the time and 9.375 at three
    // quarters. The last case checks that the value stays put after the end.
    const Case cases[] = {{0.25f, 10 * OutQuad(0.25f)},
                          {0.5f, 7.5f},
                          {0.75f, 10 * OutQuad(0.75f)},
                          {1.0f, 10.0f},
                          {1.5f, 10.0f}};
    for (const auto& c : cases) {
        // A tween left unfinished still points at the previous case's `v`, which no longer exists,
        // so it must be dropped before any further frame runs.
        Engine::Get().Clear();
        float v = 0.0f;
        Tweens::To(&v, 10.0f, 1.0f);
        Advance(c.at);
        EXPECT_NEAR(v, c.expected, 1e-4f) << "at " << c.at;
    }
}

TEST_F(TweenTest, EasingIsApplied) {
    float v = 0.0f;
    Tweens::To(&v, 8.0f, 1.0f).SetEase(Ease::InQuad);
    // InQuad at half time is 0.25, and 0.25 * 8 = 2.
    Advance(0.5f);
    EXPECT_NEAR(v, 2.0f, 1e-4f);
}

TEST_F(TweenTest, DelayHoldsTheValueThenCarriesOver) {
    struct Case {
        float at, expected;
    };
    // Delay 0.5 s, then 1 s from 0 to 10.
    const Case cases[] = {{0.25f, 0.0f}, {0.5f, 0.0f}, {0.75f, 10 * OutQuad(0.25f)}, {1.5f, 10.0f}};
    for (const auto& c : cases) {
        Engine::Get().Clear();
        float v = 0.0f;
        Tweens::To(&v, 10.0f, 1.0f).SetDelay(0.5f);
        Advance(c.at);
        EXPECT_NEAR(v, c.expected, 1e-4f) << "at " << c.at;
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float v = 0.0f;
    Tweens::To(&v, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Advance(0.25f);
    v = 4.0f;        // changed while the tween waits
    Advance(0.75f);  // 0.5 s into the tween
    // Halfway from 4 to 10. A start value read at creation would give 5.
    EXPECT_NEAR(v, 7.0f, 1e-4f);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateNotAtCreation) {
    float v = 0.0f;
    Tweens::To(&v, 10.0f, 1.0f).SetEase(Ease::Linear);
    v = 6.0f;
    Advance(0.5f);
    // Halfway from 6 to 10; a start of 0 would give 5.
    EXPECT_NEAR(v, 8.0f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationWritesTheEndAtTheFirstUpdate) {
    float v = 3.0f;
    bool completed = false;
    Tweens::To(&v, 7.0f, 0.0f).OnComplete([&] { completed = true; });
    // Even with no duration, creating the tween writes nothing; the write and the completion both
    // wait for the next frame.
    EXPECT_EQ(v, 3.0f);
    Engine::Get().Tick(1.0f / 60);
    EXPECT_EQ(v, 7.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, Loops) {
    struct Case {
        int loops;
        LoopType type;
        float at, expected;
        bool complete;
    };
    // 0 -> 10 over 1 s per loop, linear.
    const Case cases[] = {
        {2, LoopType::Yoyo, 0.5f, 5.0f, false},       {2, LoopType::Yoyo, 1.25f, 7.5f, false},
        {2, LoopType::Yoyo, 1.75f, 2.5f, false},      {2, LoopType::Yoyo, 2.0f, 0.0f, true},
        {2, LoopType::Yoyo, 3.0f, 0.0f, true},        {3, LoopType::Yoyo, 3.0f, 10.0f, true},
        {3, LoopType::Restart, 1.25f, 2.5f, false},   {3, LoopType::Restart, 2.75f, 7.5f, false},
        {3, LoopType::Restart, 3.0f, 10.0f, true},    {-1, LoopType::Yoyo, 41.25f, 7.5f, false},
        {-1, LoopType::Restart, 40.25f, 2.5f, false},
    };
    // Under Yoyo every second loop runs backwards: 1.25 s is a quarter into the way back, giving
    // 7.5, so an even count ends at 0 and an odd one at 10. Restart begins again at 0, so 1.25 s
    // gives 2.5. A count of -1 goes on without completing; at 41.25 s, 41 loops are done and the
    // current one runs backwards.
    for (const auto& c : cases) {
        Engine::Get().Clear();
        float v = 0.0f;
        int completions = 0;
        Tween t = Tweens::To(&v, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        Advance(c.at);
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " yoyo "
                                        << (c.type == LoopType::Yoyo) << " at " << c.at);
        EXPECT_NEAR(v, c.expected, 1e-3f);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        // The handle stops being valid on completion, so it has to agree with the callback count.
        EXPECT_EQ(t.IsValid(), !c.complete);
    }
}

TEST_F(TweenTest, YoyoMirrorsTheEasing) {
    float v = 0.0f;
    Tweens::To(&v, 10.0f, 1.0f).SetLoops(2, LoopType::Yoyo);  // out-quad
    Advance(1.25f);
    // A quarter into the way back, the curve is read at 0.75, giving 9.375. Easing the return as a
    // fresh out-quad from 10 to 0 would give 5.625.
    EXPECT_NEAR(v, 10 * OutQuad(0.75f), 1e-3f);
}

TEST_F(TweenTest, RelativeAddsToTheStartValue) {
    struct Case {
        float start, by, expected;
    };
    // The second number is an offset, not an end value: 3 with -10 ends at -7.
    const Case cases[] = {{3.0f, 2.0f, 5.0f}, {3.0f, -10.0f, -7.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        Engine::Get().Clear();
        float v = c.start;
        Tweens::To(&v, c.by, 1.0f).SetRelative();
        Advance(1.0f);
        EXPECT_NEAR(v, c.expected, 1e-5f);
    }
}

TEST_F(TweenTest, RelativeVectorWithYoyoGoesOutAndBack) {
    GameObject* go = Make();
    go->transform().localScale = glm::vec3(2.0f);
    Tweens::Scale(go->transform(), glm::vec3(0.15f), 0.1f)
        .SetRelative()
        .SetLoops(2, LoopType::Yoyo);
    // One frame is as long as one loop, so this lands on the peak, 2 + 0.15, and the next frame on
    // the return to 2.
    Engine::Get().Tick(0.1f);
    EXPECT_NEAR(go->transform().localScale.x, 2.15f, 1e-4f);
    Engine::Get().Tick(0.1f);
    EXPECT_NEAR(go->transform().localScale.y, 2.0f, 1e-4f);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, SnappingRoundsEveryWrite) {
    struct Case {
        float at, expected;
    };
    // The half in 4.5 goes up to 5. Rounding applies to what is written, not to the progress, so
    // errors don't build up between frames.
    const Case cases[] = {
        {0.25f, 2.0f}, {0.5f, 5.0f}, {0.75f, 7.0f}, {1.0f, 9.0f}};  // 2.25, 4.5, 6.75, 9
    for (const auto& c : cases) {
        Engine::Get().Clear();
        float v = 0.0f;
        Tweens::To(&v, 9.0f, 1.0f).SetEase(Ease::Linear).SetSnapping();
        Advance(c.at);
        EXPECT_EQ(v, c.expected) << "at " << c.at;
    }
    GameObject* go = Make();
    // The last argument turns snapping on, and it applies to each component: 2.25, -2.25 and 0.25
    // become 2, -2 and 0.
    Tweens::Move(go->transform(), glm::vec3(9.0f, -9.0f, 1.0f), 1.0f, true).SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_EQ(go->transform().position(), glm::vec3(2.0f, -2.0f, 0.0f));
}

TEST_F(TweenTest, GetterSetterTypes) {
    int i = 0;
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    glm::vec2 v2(0.0f);
    std::vector<int> seen;
    Tweens::To<int>(
        nullptr, [&] { return i; },
        [&](int x) {
            i = x;
            seen.push_back(x);
        },
        10, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To<glm::vec4>(
        nullptr, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(1, 0, 0, 0.5f),
        1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(4, -4), 1.0f)
        .SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_EQ(i, 3);  // 2.5 rounds up
    // A quarter of the way from 1 to 0 is 0.75, and from 1 to 0.5 it is 0.875.
    EXPECT_NEAR(colour.y, 0.75f, 1e-5f);
    EXPECT_NEAR(colour.w, 0.875f, 1e-5f);
    EXPECT_NEAR(v2.y, -1.0f, 1e-5f);
    Advance(0.75f);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(colour, glm::vec4(1, 0, 0, 0.5f));
    // One setter call per frame, with 2.5, 5, 7.5 and 10 rounded to whole numbers.
    EXPECT_EQ(seen, (std::vector<int>{3, 5, 8, 10}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndResumes) {
    float v = 0.0f;
    float delayed = 0.0f;
    Tweens::To(&v, 10.0f, 1.0f).SetEase(Ease::Linear);
    // Zero duration after a 0.25 s delay: this one is done before the freeze, and its value must
    // still be 10 at the end.
    Tweens::To(&delayed, 10.0f, 0.0f).SetDelay(0.25f);
    Advance(0.5f);
    Time::SetTimeScale(0.0f);
    // Advance counts unscaled frame time, so frames keep running here while the tweens receive no
    // time.
    Advance(0.25f);
    EXPECT_NEAR(v, 5.0f, 1e-4f);
    Advance(5.0f);
    EXPECT_NEAR(v, 5.0f, 1e-4f);
    Time::SetTimeScale(0.5f);
    Advance(0.5f);  // 0.25 s of game time
    EXPECT_NEAR(v, 7.5f, 1e-4f);
    EXPECT_EQ(delayed, 10.0f);
}

TEST_F(TweenTest, EngineClearDropsEveryTween) {
    float v = 0.0f;
    Tween t = Tweens::To(&v, 10.0f, 1.0f);
    Tweens::To(&v, 10.0f, 1.0f).SetDelay(3.0f);
    Advance(0.25f);
    // Two tweens on one variable count separately, and the one still in its delay counts too.
    EXPECT_EQ(Tweens::Count(), 2u);
    Engine::Get().Clear();
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_FALSE(t.IsValid());
    // Clearing leaves the value where the last step put it, neither finished nor set back, and
    // later frames must not touch it.
    const float held = v;
    Advance(1.0f);
    EXPECT_EQ(v, held);
}
