/*
 * Ticks an engine that holds one component and checks that a pause stops frames, fixed steps,
 * routines, tweens and clocks, while input is still sampled. The component adds to global
 * counters, which the fixture zeroes before each test. The pause is set directly or by an escape
 * key in a trace, and the tests compare the counters and engine times around it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/services/Input.h"
#include "platform/services/InputTrace.h"
#include "platform/services/Pause.h"
#include "platform/tween/Tweens.h"

using namespace eng;

namespace {

int g_frames = 0;
int g_fixed = 0;
int g_resumes = 0;

class Stepper : public Component {
  public:
    void OnFrame() override { ++g_frames; }
    void OnFixedStep() override { ++g_fixed; }
    void OnStart() override { StartRoutine(Loop()); }
    // The count goes up after the wait, so it counts resumptions and leaves out the first run up
    // to co_await.
    Routine Loop() {
        for (;;) {
            co_await WaitFrame();
            ++g_resumes;
        }
    }
};

class PauseTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Zeroed before the component exists, so that none of its steps are wiped.
        g_frames = g_fixed = g_resumes = 0;
        e.CreateObject("stepper")->AddComponent<Stepper>();
    }
    void TearDown() override {
        Log::SetEcho(true);
        EngineFixture::TearDown();
    }
    Engine& e = Engine::Get();
};

TEST_F(PauseTest, PausedTicksStepNothingButStillSampleInput) {
    for (int i = 0; i < 5; ++i) e.Tick(0.02f);
    const int frames = g_frames, fixed = g_fixed, resumes = g_resumes;
    const double time = e.time.time, unscaled = e.time.unscaledTime;
    const long count = e.time.frameCount;
    int tweenSteps = 0;
    float value = 0.0f;
    // At ten seconds the tween could not finish even if the 100 paused ticks counted, as they make
    // only 2 seconds.
    Tweens::To(&value, 1.0f, 10.0f).OnUpdate([&] { ++tweenSteps; });

    Pause::Set(true);
    Input::QueuePointerDown({10.0f, 10.0f});
    for (int i = 0; i < 100; ++i) e.Tick(0.02f);
    EXPECT_EQ(g_frames, frames);
    EXPECT_EQ(g_fixed, fixed);
    EXPECT_EQ(g_resumes, resumes);
    EXPECT_EQ(tweenSteps, 0);
    // Exact comparison is meant here: a paused tick must add nothing at all to the clocks.
    EXPECT_EQ(e.time.time, time);
    EXPECT_EQ(e.time.unscaledTime, unscaled);
    EXPECT_EQ(e.time.frameCount, count);
    EXPECT_EQ(e.time.deltaTime, 0.0f);
    EXPECT_TRUE(Input::PointerHeld());  // the UI sees presses while paused

    Pause::Set(false);
    e.Tick(0.02f);
    // One step only: the 100 paused ticks are not caught up after resuming.
    EXPECT_EQ(g_frames, frames + 1);
    EXPECT_EQ(tweenSteps, 1);
    EXPECT_EQ(e.time.frameCount, count + 1);
}

TEST_F(PauseTest, EscapeInATracePausesAndResumesCountingPausedTicks) {
    // Trace frames count every tick: the escape on frame 6 comes while paused.
    auto parsed = InputTrace::Parse("3 key escape\n6 key escape\n");
    ASSERT_TRUE(parsed.errors.empty());
    Input::PlayTrace(parsed.trace);
    std::vector<bool> paused;
    for (int i = 0; i < 10; ++i) {
        e.Tick(0.02f);
        paused.push_back(Pause::IsPaused());
    }
    // The escape acts within its own tick: ticks 3, 4 and 5 are paused, and tick 6 already steps
    // again. That leaves 10 - 3 = 7 counted frames.
    EXPECT_EQ(paused, (std::vector<bool>{false, false, true, true, true, false, false, false, false,
                                         false}));
    EXPECT_EQ(e.time.pausedFrames, 3);
    EXPECT_EQ(e.time.frameCount, 7);
    EXPECT_EQ(g_frames, 7);
}

TEST_F(PauseTest, ListenersHearChangesOnlyAndClearResumes) {
    std::vector<bool> heard;
    const int id = Pause::AddListener([&](bool p) { heard.push_back(p); });
    Pause::Set(true);
    Pause::Set(true);
    Pause::Toggle();
    Pause::Set(false);
    // Four calls but two changes: the second Set(true) and the final Set(false) repeat the current
    // state and are not announced.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(Pause::DumpJson(), nlohmann::json({{"paused", false}}));
    Pause::RemoveListener(id);
    Pause::Set(true);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(Pause::DumpJson()["paused"], true);
    // The engine is paused at this point, so Clear itself has to lift the pause.
    e.Clear();
    EXPECT_FALSE(Pause::IsPaused());
}

}  // namespace
