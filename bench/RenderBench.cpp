// The renderer: one frame of a whole level at the phone size, drawn offscreen
// on whatever GL the machine has (llvmpipe here) and finished on the GPU.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/GameRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/services/Input.h"
#include "platform/shell/Window.h"
#include "tools/StartGame.h"

namespace {

void BM_RenderLevelFrame(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const int w = int(state.range(0)), h = int(state.range(1));
    sudsrun::GlWindow window;
    std::string err = window.Open("bench", 16, 16, true);
    eng::GameRenderer renderer;
    eng::RenderTarget target;
    if (err.empty() && !renderer.Init(&err)) err = "renderer: " + err;
    if (err.empty() && !target.Create(w, h, &err)) err = "target: " + err;
    sudsrun::Options o;
    o.assetsDir = std::string(SUDSRUN_SOURCE_DIR) + "/tests/render/fixtures/level";
    o.seed = 1;
    o.savePath = ":memory:";  // never the player's own save
    eng::Input::SetScreenSize(w, h);
    if (err.empty()) err = sudsrun::StartGame(o);
    if (!err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::Engine& engine = eng::Engine::Get();
    for (int i = 0; i < 60; ++i) {  // bubbles in the air before timing
        engine.Tick(1.0f / 60);
        renderer.Advance(1.0f / 60);
    }
    target.Bind();
    for (auto _ : state) {
        engine.Tick(1.0f / 60);
        renderer.Advance(1.0f / 60);
        renderer.Render(w, h);
        glFinish();
    }
    state.counters["drawCalls"] = renderer.lastFrame().drawCalls;
    state.counters["instances"] = renderer.lastFrame().meshInstances;
    state.counters["particles"] = renderer.lastFrame().particles;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    target.Release();
    renderer.Shutdown();
    sudsrun::StopGame();
}
BENCHMARK(BM_RenderLevelFrame)->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
