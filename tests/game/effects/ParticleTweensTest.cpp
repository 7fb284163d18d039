/*
 * Exercises timed and immediate changes of a particle system's emission rate and of its first
 * burst count. The fixture starts both values as ranges, so a test can see which number a change
 * starts from and that it ends as a constant. DoRate and DoBurst run as tweens under an id and
 * advance with engine ticks, while LerpRate and LerpBurst write at once. The last test goes
 * through the game manager to spawn a short-lived copy of an effect template.
 */
#include "../framework/SpineFixture.h"
#include "effects/ParticleTweens.h"
#include "framework/EX_GameManager.h"
#include "platform/tween/Tweens.h"

using eng::Engine;
using eng::MinMaxCurve;
using eng::ParticleSystem;

namespace {

class ParticleTweensTest : public SpineTest {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        ps = Engine::Get().CreateObject("Bubbles")->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = MinMaxCurve::Range(5, 20);  // reads as 20
        eng::ParticleBurst burst;
        // The distinct values let the burst test see whether each setting survives when the count
        // is rewritten.
        burst.time = 0.2f;
        burst.count = MinMaxCurve::Range(10, 30);
        burst.cycleCount = 3;
        burst.repeatInterval = 0.5f;
        burst.probability = 0.7f;
        ps->emission.bursts = {burst};
    }
    float Rate() const { return ps->emission.rateOverTime.AsConstant(); }
    float Burst() const { return ps->emission.bursts[0].count.AsConstant(); }
    // Runs s seconds in frames of 0.01 s. Adding 0.5 rounds to the nearest count, so 0.3 * 100
    // gives 30 frames even if the float product lands just below 30.
    static void Seconds(float s) { Frames(int(s * 100 + 0.5f), 0.01f); }
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTweensTest, RateEasesOutFromItsValueAtTheCallToAConstantEnd) {
    ParticleTweens::DoRate(ps, 60, 1, "Rate");
    Seconds(0.5f);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, which makes the rate 20 + 40 * 0.75 = 50.
    EXPECT_NEAR(Rate(), 20 + 40 * 0.75f, 0.5f);  // out-quad halfway
    // Brings the total to 1.1 s, past the duration of 1 s, so the tween has written its end value
    // and left the list.
    Seconds(0.6f);
    EXPECT_EQ(Rate(), 60.0f);
    EXPECT_EQ(ps->emission.rateOverTime.mode(), eng::CurveMode::Constant);
    EXPECT_EQ(eng::Tweens::Count(), 0u);
}

TEST_F(ParticleTweensTest, ASecondChangeUnderTheSameIdDropsTheFirstBeforeItWrites) {
    ParticleTweens::DoRate(ps, 100, 1, "Rate");
    ParticleTweens::DoRate(ps, 0, 1, "Rate");
    // Tracking the peak on each tick catches even a single write by the first tween: it would push
    // the rate above 20, while the second one can only lower it.
    float highest = Rate();
    for (int i = 0; i < 110; ++i) {
        Engine::Get().Tick(0.01f);
        highest = std::max(highest, Rate());
    }
    EXPECT_EQ(highest, 20.0f);
    EXPECT_EQ(Rate(), 0.0f);
}

TEST_F(ParticleTweensTest, OtherIdsRunSideBySide) {
    auto* other = Engine::Get().CreateObject("Spill")->AddComponent<ParticleSystem>();
    // Separate ids on separate systems: starting the second change must leave the first running to
    // its end.
    ParticleTweens::DoRate(ps, 0, 1, "SpillRate");
    ParticleTweens::DoRate(other, 50, 1, "BucketBubblesRate");
    Seconds(1.1f);
    EXPECT_EQ(Rate(), 0.0f);
    EXPECT_EQ(other->emission.rateOverTime.AsConstant(), 50.0f);
}

TEST_F(ParticleTweensTest, AKilledChangeStaysWhereItLastWrote) {
    ParticleTweens::DoRate(ps, 60, 1, "Rate");
    Seconds(0.5f);
    const float reached = Rate();
    // Killing by id leaves the value as last written, neither reset to 20 nor moved on to 60.
    eng::Tweens::Kill(eng::TweenId("Rate"));
    Seconds(1);
    EXPECT_EQ(Rate(), reached);
    EXPECT_GT(reached, 20.0f);
    EXPECT_LT(reached, 60.0f);
}

TEST_F(ParticleTweensTest, ZeroTimeSetsTheEndAtTheNextTweenUpdate) {
    // A duration of zero still waits for the tween update, so code that reads the rate straight
    // after the call sees the old 20.
    ParticleTweens::DoRate(ps, 7, 0, "Rate");
    EXPECT_EQ(Rate(), 20.0f);
    Engine::Get().Tick(0.01f);
    EXPECT_EQ(Rate(), 7.0f);
}

TEST_F(ParticleTweensTest, BurstCountTweensAndTheBurstKeepsItsSettingsFromTheCall) {
    ParticleTweens::DoBurst(ps, 60, 1, "Burst");
    ps->emission.bursts[0].cycleCount = 9;  // changed after the call: written over
    Seconds(1.1f);
    const eng::ParticleBurst& b = ps->emission.bursts[0];
    EXPECT_EQ(Burst(), 60.0f);
    EXPECT_EQ(b.count.mode(), eng::CurveMode::Constant);
    EXPECT_EQ(b.time, 0.2f);
    // Back to 3 because the tween writes the whole burst as it stood at the call, with a new count
    // in it.
    EXPECT_EQ(b.cycleCount, 3);
    EXPECT_EQ(b.repeatInterval, 0.5f);
    EXPECT_EQ(b.probability, 0.7f);
}

TEST_F(ParticleTweensTest, AnEffectDestroyedMidwayEndsItsTweenQuietly) {
    ParticleTweens::DoRate(ps, 60, 1, "Rate");
    ParticleTweens::DoBurst(ps, 60, 1, "Burst");
    Seconds(0.3f);
    // Both tweens are 0.3 s into their 1 s here and have to notice that their target is gone. ps
    // dangles from this point and must not be read again.
    Engine::Get().DestroyImmediate(&ps->gameObject());
    Seconds(1);
    EXPECT_EQ(eng::Tweens::Count(), 0u);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

// The share of the way handed to the call, and the emission rate it should produce.
struct LerpCase {
    float time, expected;
};

class ParticleLerpTest : public ParticleTweensTest,
                         public ::testing::WithParamInterface<LerpCase> {};

TEST_P(ParticleLerpTest, MovesTheClampedShareOfTheWayAtOnce) {
    ParticleTweens::LerpRate(ps, 40, GetParam().time);
    ParticleTweens::LerpBurst(ps, 50, GetParam().time);
    // Rate starts at 20 (range 5..20) and burst at 30 (range 10..30); both end at +20.
    EXPECT_FLOAT_EQ(Rate(), GetParam().expected);
    EXPECT_FLOAT_EQ(Burst(), GetParam().expected + 10);
    EXPECT_EQ(ps->emission.rateOverTime.mode(), eng::CurveMode::Constant);
    EXPECT_EQ(ps->emission.bursts[0].count.mode(), eng::CurveMode::Constant);
    EXPECT_EQ(ps->emission.bursts[0].cycleCount, 3);
}

// Shares outside 0 to 1 are clamped: -1 leaves the rate at 20 and 3 lands on 40. At 0.25 the rate
// is 20 + 20 * 0.25 = 25 and the burst count 30 + 20 * 0.25 = 35.
INSTANTIATE_TEST_SUITE_P(Cases, ParticleLerpTest,
                         ::testing::Values(LerpCase{-1, 20}, LerpCase{0, 20}, LerpCase{0.25f, 25},
                                           LerpCase{1, 40}, LerpCase{3, 40}));

TEST_F(ParticleTweensTest, RepeatedSmallStepsApproachTheEnd) {
    // Each call covers 5 / 60, or 1/12, of what remains, so the gap of 17 shrinks to 11/12 per
    // step and is far below the tolerance after 300 steps.
    for (int i = 0; i < 300; ++i) ParticleTweens::LerpRate(ps, 3, (1.0f / 60) * 5);
    EXPECT_NEAR(Rate(), 3.0f, 0.01f);
}

TEST_F(ParticleTweensTest, SpawnedCopyStandsAtThePointWithTheTemplatesRotationForTwoSeconds) {
    // The template has a position of its own, which the spawn point replaces, and a turn of 90
    // degrees about y, which the copy keeps.
    auto tpl = MakeTemplate({{"name", "Splash"},
                             {"position", {1, 2, 3}},
                             {"rotation", {0, 90, 0}},
                             {"components", {{{"type", "ParticleSystem"}}}}});
    // Through the game manager, as the track objects call it.
    auto* gm = Engine::Get().CreateObject("Game")->AddComponent<EX_GameManager>();
    gm->InstParticle(tpl, {5, 0, 40});
    eng::GameObject* copy = Engine::Get().FindObject("Splash");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<ParticleSystem>(), nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(5, 0, 40));
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0f, 1e-3f);
    eng::Ref<eng::GameObject> alive = copy;
    // 1.9 s lies just inside the two seconds and the 2.1 s reached below just past them, so the
    // two checks bracket the removal. The Ref turns false when its object is destroyed, which the
    // raw pointer could not show.
    Seconds(1.9f);
    EXPECT_TRUE(alive);
    Seconds(0.2f);
    EXPECT_FALSE(alive);
}

}  // namespace
