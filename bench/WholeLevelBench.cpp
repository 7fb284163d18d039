// A whole catalogue level played headless by the bot, from the scene load to the
// banked win, on a save in memory: what simulating a level costs against the
// game time it plays. The goal is at most 1 % (a 40 s level in under 0.4 s).
// SUDSRUN_CONTENT_ASSETS may point it at another asset folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Input.h"
#include "tools/PlayLevels.h"
#include "tools/StartGame.h"

namespace {

void BM_WholeLevel(benchmark::State& state) {
    eng::Log::SetEcho(false);
    sudsrun::Options o;
    o.headless = true;
    if (const char* dir = std::getenv("SUDSRUN_CONTENT_ASSETS"); dir && *dir) o.assetsDir = dir;
    o.savePath = ":memory:";
    o.seed = 1;
    o.level = int(state.range(0));
    double playSeconds = 0.0, wallSeconds = 0.0;
    bool won = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        eng::Engine::Get().Clear();
        eng::Input::Reset();
        if (!sudsrun::StartGame(o).empty()) {
            state.SkipWithError("the game does not start");
            return;
        }
        sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f, 180.0);
        const sudsrun::LevelResult r = player.PlayOne(false);
        sudsrun::StopGame();
        eng::Analytics::Reset();
        eng::Haptics::Reset();
        eng::Log::Clear();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        playSeconds += r.seconds;
        won = won && r.won;
    }
    if (!won) state.SkipWithError("the bot did not win the level");
    state.counters["game_s"] = playSeconds / double(state.iterations());
    // Simulation cost as a share of the play time it covers, in per cent.
    state.counters["cost_pct"] = playSeconds > 0.0 ? 100.0 * wallSeconds / playSeconds : 0.0;
}
BENCHMARK(BM_WholeLevel)->DenseRange(0, 29)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
