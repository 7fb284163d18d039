#pragma once
// A clean engine for each tween test, and frames of exactly representable length.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

class TweenTest : public EngineFixture {
  protected:
    // Runs frames of `step` seconds until `seconds` have passed.
    static void Advance(float seconds, float step = 0.25f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += step) eng::Engine::Get().Tick(step);
    }
    eng::GameObject* Make(const char* name = "o") { return eng::Engine::Get().CreateObject(name); }
};
