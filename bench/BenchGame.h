#pragma once
// The headless game a benchmark plays: a save in memory, seed 1, the shipped
// assets or SUDSRUN_CONTENT_ASSETS, and a clean engine before each start.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "tools/StartGame.h"

namespace bench {

inline sudsrun::Options GameOptions() {
    eng::Log::SetEcho(false);
    sudsrun::Options o;
    o.headless = true;
    if (const char* dir = std::getenv("SUDSRUN_CONTENT_ASSETS"); dir && *dir) o.assetsDir = dir;
    o.savePath = ":memory:";
    o.seed = 1;
    return o;
}

// Starts the game on a cleared engine; false, with the benchmark skipped, when it
// does not start.
inline bool StartGame(benchmark::State& state, const sudsrun::Options& o) {
    eng::Engine::Get().Clear();
    eng::Input::Reset();
    if (const eng::Error err = sudsrun::StartGame(o); !err.empty()) {
        state.SkipWithError(("the game does not start: " + err).c_str());
        return false;
    }
    return true;
}

}  // namespace bench
