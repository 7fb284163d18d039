// Loading a catalogue level: the first load in a fresh engine with nothing
// parsed or rendered yet (what a player waits for at start-up), and the next-level load in a
// running game, which rebuilds the scene from what the process already holds.
// Goals: first load at most 5 ms, next load at most 2 ms.
// SUDSRUN_CONTENT_ASSETS may point it at another asset folder.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Input.h"
#include "tools/StartGame.h"

namespace {

sudsrun::Options LevelOptions(int level) {
    sudsrun::Options o;
    o.headless = true;
    if (const char* dir = std::getenv("SUDSRUN_CONTENT_ASSETS"); dir && *dir) o.assetsDir = dir;
    o.savePath = ":memory:";
    o.seed = 1;
    o.level = level;
    return o;
}

void Reset() {
    eng::Engine::Get().Clear();
    eng::Input::Reset();
    eng::Analytics::Reset();
    eng::Haptics::Reset();
    eng::Log::Clear();
}

void BM_LevelLoadFirst(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const sudsrun::Options o = LevelOptions(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Reset();
        eng::AssetDatabase::Get().ClearCache();
        eng::SoundBank::ClearCache();
        state.ResumeTiming();
        if (!sudsrun::StartGame(o).empty()) {
            state.SkipWithError("the game does not start");
            return;
        }
        state.PauseTiming();
        sudsrun::StopGame();
        state.ResumeTiming();
    }
    Reset();
}
BENCHMARK(BM_LevelLoadFirst)
    ->Arg(0)
    ->Arg(5)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_LevelLoadNext(benchmark::State& state) {
    eng::Log::SetEcho(false);
    Reset();
    const sudsrun::Options o = LevelOptions(int(state.range(0)));
    if (!sudsrun::StartGame(o).empty()) {
        state.SkipWithError("the game does not start");
        return;
    }
    eng::Engine& engine = eng::Engine::Get();
    for (auto _ : state) {
        if (!engine.LoadSceneNow(0)) {
            state.SkipWithError("the scene does not reload");
            break;
        }
    }
    sudsrun::StopGame();
    Reset();
}
BENCHMARK(BM_LevelLoadNext)->Arg(0)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
