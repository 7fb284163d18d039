// The engine's frame and its clearing, written out system by system: reading
// Tick is reading the frame. Every system is called here by name, in order; no
// system inserts itself. (Core knows none of them: these are the only engine
// functions that reach above it.)
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/media/Animation.h"
#include "platform/media/PaintSystem.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsSocial.h"
#include "platform/services/Haptics.h"
#include "platform/services/Input.h"
#include "platform/services/Pause.h"
#include "platform/tween/TweenStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"

namespace eng {

void Engine::Tick(float realSeconds) {
    // Work asked for during the last frame that runs ticks of its own.
    while (!betweenFrames_.empty()) {
        std::vector<std::function<void()>> work;
        work.swap(betweenFrames_);
        for (auto& w : work) w();
    }

    // A paused tick samples input (the UI's buttons and the pause key still work)
    // and applies the destroys and scene loads those presses ask for; no game or
    // real time passes and nothing else steps.
    if (paused_) {
        time.deltaTime = 0.0f;
        time.unscaledDeltaTime = 0.0f;
        ++time.pausedFrames;
        Input::Sample();
        Pause::ReadKeys();
        UI::ProcessInput();
        EndOfFrame();
        return;
    }

    // Frame time: real time capped at 1/3 s, times the time scale; it also fills
    // the fixed-step accumulator.
    AdvanceTime(realSeconds);

    // 1. Input for this frame: pointer and keys (live, queued or from a trace),
    //    the pause key, then the UI turns this frame's presses into button clicks.
    Input::Sample();
    Pause::ReadKeys();
    UI::ProcessInput();

    // 2. Fixed steps, as many as the accumulated scaled time holds, at most 8.
    //    Components created since the last frame start first, so that no
    //    fixed-step hook or contact ever reaches a component that has not started.
    if (FixedStepDue()) RunStarts();
    int steps = 0;
    while (FixedStepDue() && steps < time.maxFixedStepsPerFrame) {
        BeginFixedStep();  // deltaTime reads the fixed step
        RunFixedStepHooks();
        PhysicsWorld::Get().Step(
            time.fixedDeltaTime);  // bodies move, then contacts and their hooks
        PaintSystem::Step();       // paint spheres paint where physics left them
        EndFixedStep();
        ++steps;
    }
    DropFixedStepSurplus(steps);

    // 3. Start hooks of components not started yet, then frame hooks of every
    //    active component, in creation order.
    RunStarts();
    RunFrameHooks();

    // 4. Tweens, then authored animations and particle effects, then the
    //    outside driver (the bot of the drawing shells), then timed routines.
    Tweens::Update(time.deltaTime);
    Animation::UpdateAll(time.deltaTime);
    ParticleSystem::UpdateAll(time.deltaTime);
    if (frameDriver_) frameDriver_();
    ResumeRoutines();

    // 5. End of frame: timed and requested destroys, then a requested scene load.
    EndOfFrame();
}

void Engine::Clear() {
    betweenFrames_.clear();
    ClearObjects();
    // Each system of the engine layer drops what it holds, in a fixed order.
    AssetDatabase::Get().ClearObjects();
    PaintSystem::Reset();
    ParticleSystem::ResetSeeds();
    PhysicsWorld::Get().Reset();
    Analytics::Reset();
    SocialSdk::Reset();
    Haptics::Reset();
    Audio::Reset();
    Input::Reset();
    TweenStore::Get().Clear();
    UI::Reset();
    // Then what the layers above asked to hear of (singletons, tools).
    RunResetListeners();
}

void Engine::Shutdown() {
#ifndef NDEBUG
    // Tweens and routines still running at the end are dropped by Clear; in
    // debug builds say so, since a leak shows itself this way.
    if (size_t n = LiveRoutineCount(); n > 0)
        Log::Info(std::to_string(n) + " routines still running at shutdown");
    if (size_t n = Tweens::Count(); n > 0)
        Log::Info(std::to_string(n) + " tweens still running at shutdown");
#endif
    Clear();
#ifndef NDEBUG
    if (Object::LiveCount() > 0)
        Log::Warning(std::to_string(Object::LiveCount()) + " objects still alive at shutdown");
#endif
}

}  // namespace eng
