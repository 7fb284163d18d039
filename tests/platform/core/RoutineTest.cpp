/*
 * Tests routines, the coroutines a component starts and the engine resumes from its frames. A
 * Waiter notes the frame it was resumed in or counts its turns, and the tests drive it with
 * Engine::Tick. They cover waits in game and real time, stopping by handle, and the end of a
 * routine when its object is destroyed or deactivated.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Engine.h"

using namespace eng;

namespace {

class Waiter : public Component {
  public:
    int steps = 0;
    // -1 means not resumed yet; the test loop uses it as its stop condition and the table as
    // "never".
    long resumedAtFrame = -1;
    Routine WaitGame(double s) {
        co_await WaitSeconds(s);
        resumedAtFrame = Time::frameCount();
    }
    Routine WaitReal(double s) {
        co_await WaitRealSeconds(s);
        resumedAtFrame = Time::frameCount();
    }
    Routine EveryFrame() {
        for (;;) {
            ++steps;
            co_await WaitFrame();
        }
    }
};

struct WaitCase {
    bool real;
    float timeScale;
    double seconds;
    long expectedFrame;  // -1: never within 200 frames
};

class RoutineTest : public EngineFixture {};
class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeAtTheRightFrame) {
    const WaitCase c = GetParam();
    Engine& e = Engine::Get();
    Waiter* w = e.CreateObject("w")->AddComponent<Waiter>();
    e.time.timeScale = c.timeScale;
    w->StartRoutine(c.real ? w->WaitReal(c.seconds) : w->WaitGame(c.seconds));
    // Real waits count the unscaled time passed to Tick, not the clock on the wall, so the frame
    // numbers are exact.
    for (int i = 0; i < 200 && w->resumedAtFrame < 0; ++i) e.Tick(0.02f);
    EXPECT_EQ(w->resumedAtFrame, c.expectedFrame);
}

// At triple speed a frame is 0.06 s: 16 frames give 0.96 s, so the wait ends in the 17th. A wait
// of zero seconds still lasts until the next frame.
INSTANTIATE_TEST_SUITE_P(Table, RoutineWaits,
                         ::testing::Values(WaitCase{false, 1, 1.0, 50}, WaitCase{false, 3, 1.0, 17},
                                           WaitCase{false, 0, 1.0, -1}, WaitCase{true, 0, 1.0, 50},
                                           WaitCase{true, 3, 1.0, 50}, WaitCase{false, 1, 0.0, 1}));

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitAndStops) {
    Engine& e = Engine::Get();
    Waiter* w = e.CreateObject("w")->AddComponent<Waiter>();
    RoutineHandle h = w->StartRoutine(w->EveryFrame());
    EXPECT_EQ(w->steps, 1);
    e.Tick(0.01f);
    e.Tick(0.01f);
    // One turn on starting and one for each of the two ticks.
    EXPECT_EQ(w->steps, 3);
    w->StopRoutine(h);
    e.Tick(0.01f);
    EXPECT_EQ(w->steps, 3);
    EXPECT_EQ(e.LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, EndsQuietlyWithItsObject) {
    Engine& e = Engine::Get();
    for (bool destroy : {true, false}) {
        e.Clear();
        GameObject* go = e.CreateObject("w");
        Waiter* w = go->AddComponent<Waiter>();
        w->StartRoutine(w->EveryFrame());
        if (destroy)
            e.Destroy(go);
        else
            go->SetActive(false);
        e.Tick(0.01f);
        e.Tick(0.01f);
        EXPECT_EQ(e.LiveRoutineCount(), 0u) << (destroy ? "destroyed" : "deactivated");
        // After a destroy w points to a dead component, so only the deactivated one may be read.
        // Its single turn shows that deactivation ends the routine rather than pausing it.
        if (!destroy) {
            EXPECT_EQ(w->steps, 1);
        }
    }
}

}  // namespace
