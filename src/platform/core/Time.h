#pragma once
// Game time as the frame loop sees it. Frame time = real frame time (capped at
// 1/3 s) x time scale; fixed steps are 0.02 s of scaled time. Inside a fixed-step
// hook deltaTime() reads the fixed step.

namespace eng {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;          // scaled seconds since the engine started
    double unscaledTime = 0.0;  // real seconds since the engine started
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    double fixedAccumulator = 0.0;
    long frameCount = 0;
    long pausedFrames = 0;     // ticks spent paused: input was sampled, nothing stepped
    int targetFrameRate = -1;  // honoured by windowed shells; -1 means the display's rate
    bool inFixedStep = false;
};

class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static long frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace eng
