// Generating one level as the daily level and --generate-level do it: drawing
// seeds until one passes, each drawn level built, validated and played by the
// bot and the no-steer baseline. Per accepted level; the goal is under 1 s.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "platform/core/Log.h"
#include "tools/LevelProof.h"
#include "tools/StartGame.h"

namespace {

void BM_GenerateLevel(benchmark::State& state) {
    if (!bench::StartGame(state, bench::GameOptions())) return;
    const int difficulty = int(state.range(0));
    uint32_t seed = 1000;
    double tries = 0.0, gameSeconds = 0.0;
    for (auto _ : state) {
        sudsrun::GeneratedLevel g;
        if (const eng::Error error = sudsrun::GenerateLevel(seed, difficulty, g); !error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        tries += double(g.tries);
        gameSeconds += g.proof.bot.seconds;
        seed = g.seed + 1;
    }
    sudsrun::StopGame();
    eng::Log::Clear();
    state.counters["seeds"] = tries / double(state.iterations());
    state.counters["game_s"] = gameSeconds / double(state.iterations());
}
BENCHMARK(BM_GenerateLevel)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
