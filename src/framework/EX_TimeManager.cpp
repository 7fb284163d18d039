/*
 * Sets the target frame rate and runs delayed steps as coroutines, one for each Delay call.
 */
#include "framework/EX_TimeManager.h"

#include "platform/assets/Registry.h"
#include "platform/core/Time.h"

void EX_TimeManager::OnCreate() {
    eng::Time::SetTargetFrameRate(60);
}

void EX_TimeManager::Delay(float seconds, std::function<void()> step) {
    StartRoutine(DelayCoroutine(seconds, std::move(step)));
}

eng::Routine EX_TimeManager::DelayCoroutine(float seconds, std::function<void()> step) {
    co_await eng::WaitSeconds(seconds);
    // Calling an empty std::function would throw, so it is skipped.
    if (step) step();
}
