#include "platform/shell/RenderBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/GameRenderer.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"
#include "platform/services/Input.h"
#include "platform/shell/HeadlessRunner.h"
#include "platform/shell/OffscreenSession.h"

namespace sudsrun {

int RunBenchmarkRender(const ShellOptions& o, const RenderOptions& r, const GameStarter& start) {
    OffscreenSession session;
    if (std::string err = session.Open(o, r, start); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    eng::GameRenderer& renderer = session.renderer;
    const int w = session.width, h = session.height;
    eng::Engine& engine = eng::Engine::Get();
    ShellOptions timed = o;
    if (!timed.frames && !timed.seconds) timed.seconds = 10.0;
    const long frames = RunFrames(timed);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    double tickSeconds = 0.0, drawSeconds = 0.0;
    long drawCalls = 0;
    double triangles = 0.0, scenePixels = 0.0;
    for (long f = 0; f < frames; ++f) {
        auto t0 = Clock::now();
        engine.Tick(float(o.dt));
        auto t1 = Clock::now();
        renderer.Advance(eng::Time::deltaTime());
        renderer.Render(w, h);
        glFinish();
        auto t2 = Clock::now();
        tickSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
        // A frame's wall time is its game step and its drawing together.
        ms.push_back(std::chrono::duration<double>(t2 - t0).count() * 1000.0);
        renderer.ReportFrameTime(std::chrono::duration<double>(t2 - t0).count());
        drawCalls += renderer.lastFrame().drawCalls;
        triangles += double(renderer.lastFrame().triangles);
        scenePixels += double(renderer.lastFrame().scenePixels);
    }
    session.Close();
    if (ms.empty()) {
        std::cerr << "sudsrun: no frames to draw\n";
        return 1;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.95))];
    const double fps = double(ms.size()) / std::max(tickSeconds + drawSeconds, 1e-9);
    std::printf("frames %ld at %d x %d, game %.3f ms/frame, %.1f draw calls/frame\n",
                long(ms.size()), w, h, tickSeconds * 1000.0 / double(ms.size()),
                double(drawCalls) / double(ms.size()));
    std::printf("triangles/frame %.0f, 3D pass pixels/frame %.0f (render scale %.2f at the end)\n",
                triangles / double(ms.size()), scenePixels / double(ms.size()),
                renderer.SceneScale(w, h));
    std::printf("fps %.1f frame_ms_p95 %.2f\n", fps, p95);
    return 0;
}

}  // namespace sudsrun
