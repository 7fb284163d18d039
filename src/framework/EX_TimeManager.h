#pragma once
// Fixes the frame rate and runs the game's delayed steps: a step started with
// Delay runs once after that many seconds of game time (stretched by the time
// scale, frozen at 0). Delays cannot be cancelled; a step re-checks its own
// condition where it matters. Reached as EX_TimeManager::Instance().
#include <functional>

#include "framework/Singleton.h"
#include "platform/core/Routine.h"

class EX_TimeManager : public Singleton<EX_TimeManager> {
  public:
    // Runs `step` once, `seconds` of game time from now. Several delays may run at once.
    void Delay(float seconds, std::function<void()> step);

    // Target frame rate 60.
    void OnCreate() override;

  private:
    eng::Routine DelayCoroutine(float seconds, std::function<void()> step);
};
