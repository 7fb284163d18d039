/*
 * Thin static accessors over the one TimeState held by the engine, so callers read what the frame
 * loop last stored and keep no copy of their own.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

float Time::deltaTime() {
    return Engine::Get().time.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Get().time.unscaledDeltaTime;
}
float Time::time() {
    return float(Engine::Get().time.time);
}
float Time::unscaledTime() {
    return float(Engine::Get().time.unscaledTime);
}
float Time::timeScale() {
    return Engine::Get().time.timeScale;
}
// A negative scale is stored as 0, so -0.5 stops scaled time instead of reversing it.
void Time::SetTimeScale(float scale) {
    Engine::Get().time.timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return Engine::Get().time.fixedDeltaTime;
}
long Time::frameCount() {
    return Engine::Get().time.frameCount;
}
int Time::targetFrameRate() {
    return Engine::Get().time.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Get().time.targetFrameRate = fps;
}

}  // namespace eng
