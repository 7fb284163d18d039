/*
 * Plays trap scripts on the game clock and checks where the trap stands at chosen moments. Make
 * adds the component to a bare object and fills in its steps and start delay before the first
 * frame runs, so the script begins with them in place. The tests then advance time with RunFor and
 * read the transform or the running tweens; the last one takes its steps from a template instead.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "track/Traps.h"

namespace {

class TrapsTest : public TrackFixture {
  protected:
    Traps* Make(std::vector<Phase> phases, float startDelay = 0.0f) {
        eng::GameObject* go = eng::Engine::Get().CreateObject("Trap");
        auto* t = go->AddComponent<Traps>();
        t->Phases = std::move(phases);
        t->startDelay = startDelay;
        return t;
    }
    static Phase Move(glm::vec3 v, float time, float delay) {
        return {mode::move, v, time, eng::Ease::Linear, delay};
    }
};

TEST_F(TrapsTest, BobbingTrapRepeatsEveryThreeSeconds) {
    Traps* t = Make({Move({0, 2, 0}, 1, 0.5f), Move({0, -2, 0}, 1, 0.5f)});
    // Sampled in the pauses, where the trap stands still.
    struct Sample {
        float at;
        float y;
    };
    float elapsed = 0;
    // One round is 1 s up, 0.5 s pause, 1 s down, 0.5 s pause. So 1.25 falls in the upper pause
    // (1.0 to 1.5) and 2.75 in the lower one (2.5 to 3.0); the later samples add 3 s to these.
    for (Sample s : {Sample{1.25f, 2}, Sample{2.75f, 0}, Sample{4.25f, 2}, Sample{5.75f, 0},
                     Sample{7.25f, 2}}) {
        RunFor(s.at - elapsed);
        elapsed = s.at;
        EXPECT_NEAR(t->transform().position().y, s.y, 1e-4) << "at " << s.at;
    }
    EXPECT_NEAR(t->transform().position().x, 0.0f, 1e-6);
}

TEST_F(TrapsTest, StartDelayHoldsTheFirstStep) {
    Traps* t = Make({Move({1, 0, 0}, 0.5f, 0)}, 1.0f);
    RunFor(0.9f);
    EXPECT_EQ(t->transform().position().x, 0.0f);
    // At 1.7 s the 0.5 s move has had 0.7 s since the delay ended.
    RunFor(0.8f);
    EXPECT_GT(t->transform().position().x, 0.5f);
}

TEST_F(TrapsTest, ExplodeStopsTheScriptAndAnEmptyListDoesNothing) {
    Traps* t =
        Make({Move({1, 0, 0}, 0.5f, 0), Phase{mode::explode, {5, 5, 5}, 1, eng::Ease::Linear, 0}});
    Traps* empty = Make({});
    RunFor(3.0f);
    // In 3 s a repeating 0.5 s step would have gone well past 1, so this shows a single run.
    EXPECT_NEAR(t->transform().position().x, 1.0f, 1e-5);
    EXPECT_EQ(t->PhaseCount(), 2);
    EXPECT_FALSE(eng::Tweens::IsTweening(&t->gameObject()));
    EXPECT_EQ(empty->transform().position(), glm::vec3(0.0f));
    EXPECT_FALSE(eng::Tweens::IsTweening(&empty->gameObject()));
}

TEST_F(TrapsTest, TrapTemplateTurnsHalfARoundPerStepAboutTheWorldY) {
    Traps* t = SpawnComponent<Traps>("templates/track/trap.json", {0, 0, 10});
    ASSERT_NE(t, nullptr);
    RunFor(0.5f + 1.5f + 0.1f);  // start delay, first step, into the pause
    const glm::vec3 bar = t->transform().Find("Bar")->right();
    EXPECT_NEAR(bar.x, -1.0f, 1e-3);
    RunFor(1.8f);
    EXPECT_NEAR(t->transform().Find("Bar")->right().x, 1.0f, 1e-3);
}

}  // namespace
