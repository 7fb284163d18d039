// A whole catalogue level played headless by the bot, from the scene load to the
// banked win, on a save in memory: what simulating a level costs against the
// game time it plays. The goal is at most 0.1 % (a 40 s level in under 40 ms).
// cost_pct takes the thread's processor time (what the simulation itself costs,
// whatever else the machine runs), wall_pct the wall clock's.
// SUDSRUN_CONTENT_ASSETS may point it at another asset folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "BenchGame.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "tools/PlayLevels.h"
#include "tools/StartGame.h"

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_WholeLevel(benchmark::State& state) {
    sudsrun::Options o = bench::GameOptions();
    o.level = int(state.range(0));
    double playSeconds = 0.0, wallSeconds = 0.0, cpuSeconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        if (!bench::StartGame(state, o)) return;
        sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f, 180.0);
        const sudsrun::LevelResult r = player.PlayOne(false);
        sudsrun::StopGame();
        eng::Analytics::Reset();
        eng::Haptics::Reset();
        eng::Log::Clear();
        cpuSeconds += ThreadSeconds() - c0;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        playSeconds += r.seconds;
        won = won && r.won;
    }
    if (!won) state.SkipWithError("the bot did not win the level");
    state.counters["game_s"] = playSeconds / double(state.iterations());
    // Simulation cost as a share of the play time it covers, in per cent.
    state.counters["cost_pct"] = playSeconds > 0.0 ? 100.0 * cpuSeconds / playSeconds : 0.0;
    state.counters["wall_pct"] = playSeconds > 0.0 ? 100.0 * wallSeconds / playSeconds : 0.0;
}
BENCHMARK(BM_WholeLevel)->DenseRange(0, 29)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
