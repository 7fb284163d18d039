// The interface's passes on the main thread: one frame's world labels and
// screen canvases found, laid out, batched and handed to GL (llvmpipe here), at
// the phone size. The game's step, the GPU's finishing of the frame before and
// the clear that begins the frame are left out of the timing, so that the figure
// is the passes' own.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "platform/core/Engine.h"
#include "platform/render/CameraView.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/UiPass.h"
#include "platform/services/Input.h"
#include "platform/shell/Window.h"
#include "tools/AutoplayDriver.h"
#include "tools/StartGame.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kStep = 1.0f / 60.0f;

// `warmFrames` of the game before timing; the bot plays when `play` is set, else
// the start screen (the shop open) waits for a tap.
void RunUiFrames(benchmark::State& state, int level, int warmFrames, bool play) {
    sudsrun::GlWindow window;
    std::string err = window.Open("bench", 16, 16, true);
    eng::UiPass ui;
    eng::RenderTarget target;
    if (err.empty() && !ui.Init(&err)) err = "interface: " + err;
    if (err.empty() && !target.Create(kWidth, kHeight, &err)) err = "target: " + err;
    if (!err.empty()) {
        state.SkipWithError(err.c_str());
        return;
    }
    sudsrun::Options o = bench::GameOptions();
    o.headless = false;
    o.level = level;
    eng::Input::SetScreenSize(kWidth, kHeight);
    if (!bench::StartGame(state, o)) return;
    if (play) sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, kStep);
    eng::Engine& engine = eng::Engine::Get();
    target.Bind();
    glViewport(0, 0, kWidth, kHeight);
    // Drawn while warming up too, so that the glyphs on show are in the atlas
    // before timing (their first drawing is a load's cost, not a frame's).
    for (int i = 0; i < warmFrames; ++i) {
        engine.Tick(kStep);
        ui.BeginFrame(eng::MainCameraView(float(kWidth) / float(kHeight)));
        ui.DrawWorld(kWidth, kHeight);
        ui.DrawScreen(kWidth, kHeight);
        glFinish();
    }
    long quads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Tick(kStep);
        glFinish();
        // The frame's drawing begins, as the 3D pass begins it before the interface.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const eng::CameraView view = eng::MainCameraView(float(kWidth) / float(kHeight));
        state.ResumeTiming();
        ui.BeginFrame(view);
        quads += ui.DrawWorld(kWidth, kHeight);
        quads += ui.DrawScreen(kWidth, kHeight);
    }
    glFinish();
    state.counters["quads"] = double(quads) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["drawCalls"] = ui.drawCalls();
    target.Release();
    ui.Release();
    sudsrun::StopGame();
}

// A level as it is played: labels over the track, the columns and the money.
void BM_UiPassLevel(benchmark::State& state) {
    RunUiFrames(state, 5, 360, true);
}
BENCHMARK(BM_UiPassLevel)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// The start screen with the shop's cards, the daily button and the heads-up display.
void BM_UiPassStart(benchmark::State& state) {
    RunUiFrames(state, 0, 30, false);
}
BENCHMARK(BM_UiPassStart)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
