/*
 * Measures what the game's frames cost against a floor, a single textured quad over the whole
 * output. RunBenchmarkRender opens an offscreen session, then for each frame steps and draws the
 * game under the clock and draws the floor right after, outside the game's own time. The sums
 * gather in FloorTimes, and PrintFloorFigures turns them into ratios once the session is closed.
 */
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
#include "platform/shell/RenderFloor.h"

namespace sudsrun {

namespace {

// The floor's seconds over the run: through the game's own path, and as one
// quad straight onto the output (the same where the game drew straight there).
struct FloorTimes {
    double seconds = 0.0, straightSeconds = 0.0;
    long viaTextureFrames = 0;
    glm::ivec2 largestScene{0};  // the largest texture the floor's quad went through
};

// The game's frames against the floor's, and its memory against the floor's own.
void PrintFloorFigures(double gameSeconds, const FloorTimes& f, long frames, long peakBytes,
                       const RenderOptions& r, float quadScale) {
    // Without frames or a measured floor time there is nothing to divide by.
    if (frames <= 0 || f.seconds <= 0.0) return;
    // Both become milliseconds per frame: 2.4 s of game and 0.6 s of floor over 600 frames are 4
    // ms and 1 ms, a ratio of 4.00.
    const double game = gameSeconds * 1000.0 / double(frames);
    const double floor = f.seconds * 1000.0 / double(frames);
    std::printf("floor ratio %.2f\n", game / floor);
    std::printf("frame %.3f ms, floor %.3f ms (one full-screen textured quad), alternating\n", game,
                floor);
    // When no frame went through a texture the two floor sums are equal, so a second ratio would
    // say nothing new.
    if (f.viaTextureFrames > 0 && f.straightSeconds > 0.0) {
        const double straight = f.straightSeconds * 1000.0 / double(frames);
        std::printf(
            "3D pass through its texture in %ld of %ld frames (the floor's quad too); one quad "
            "straight onto the output instead: %.3f ms, ratio %.2f\n",
            f.viaTextureFrames, frames, straight, game / straight);
    }
    const long floorPeak = FloorPeakResidentBytes(r, f.largestScene, quadScale);
    constexpr double kMiB = 1024.0 * 1024.0;
    if (floorPeak > 0)
        std::printf("peak RSS %.1f MB, the floor's %.1f MB: ours %.1f MB\n",
                    double(peakBytes) / kMiB, double(floorPeak) / kMiB,
                    double(peakBytes - floorPeak) / kMiB);
    else
        std::printf("peak RSS %.1f MB (the floor's run failed)\n", double(peakBytes) / kMiB);
}

}  // namespace

int RunBenchmarkRender(const ShellOptions& o, const RenderOptions& r, const GameStarter& start) {
    OffscreenSession session;
    if (std::string err = session.Open(o, r, start); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    eng::GameRenderer& renderer = session.renderer;
    const int w = session.width, h = session.height;
    // The floor's quad is drawn between the game's frames, in the same context
    // and target, so that both see the same machine at the same moments.
    RenderFloor floor;
    // The floor's texture starts at the size of the game's 3D pass; at least 1 pixel each way, as
    // a small side times the scale can truncate to 0.
    const float startScale = renderer.SceneScale(w, h);
    if (std::string err = floor.Init(std::max(1, int(float(w) * startScale)),
                                     std::max(1, int(float(h) * startScale)));
        !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        session.Close();
        return 1;
    }
    FloorTimes floorTimes;
    eng::Engine& engine = eng::Engine::Get();
    // A copy, so that ten seconds of game time can stand in when no length was given.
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
        // The step is the fixed dt, not the measured time, so a slow machine plays the same game
        // steps as a fast one.
        engine.Tick(float(o.dt));
        auto t1 = Clock::now();
        renderer.Advance(eng::Time::deltaTime());
        renderer.Render(w, h);
        // GL only queues the drawing; waiting for it here puts the GPU's work inside t2.
        glFinish();
        auto t2 = Clock::now();
        const eng::FrameStats& last = renderer.lastFrame();
        if (last.viaTexture) {
            // First through a texture of the size the game just used, then straight onto the
            // output.
            floorTimes.seconds += floor.Draw(session.target, {last.sceneWidth, last.sceneHeight});
            floorTimes.straightSeconds += floor.Draw(session.target);
            ++floorTimes.viaTextureFrames;
            const glm::ivec2 scene(last.sceneWidth, last.sceneHeight);
            // The 3D pass can change size during the run, so the largest by area is kept for the
            // floor's memory figure.
            if (scene.x * scene.y > floorTimes.largestScene.x * floorTimes.largestScene.y)
                floorTimes.largestScene = scene;
        } else {
            // One draw serves both sums, as the game used no texture here either.
            const double seconds = floor.Draw(session.target);
            floorTimes.seconds += seconds;
            floorTimes.straightSeconds += seconds;
        }
        tickSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
        // A frame's wall time is its game step and its drawing together.
        ms.push_back(std::chrono::duration<double>(t2 - t0).count() * 1000.0);
        // Real time without the floor's quads, so that they cannot make a dynamic render scale
        // drop.
        renderer.ReportFrameTime(std::chrono::duration<double>(t2 - t0).count());
        drawCalls += renderer.lastFrame().drawCalls;
        triangles += double(renderer.lastFrame().triangles);
        scenePixels += double(renderer.lastFrame().scenePixels);
    }
    // Read before the floor's memory is measured, so that this cannot add to the game's peak.
    const long peak = PeakResidentBytes();
    session.Close();
    // Zero frames can be asked for, and the percentile and averages below need at least one.
    if (ms.empty()) {
        std::cerr << "sudsrun: no frames to draw\n";
        return 1;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // The index is cut to a whole number: with 10 frames 9.5 becomes 9, the slowest frame.
    const double p95 = sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.95))];
    const double fps = double(ms.size()) / std::max(tickSeconds + drawSeconds, 1e-9);
    std::printf("frames %ld at %d x %d, game %.3f ms/frame, %.1f draw calls/frame\n",
                long(ms.size()), w, h, tickSeconds * 1000.0 / double(ms.size()),
                double(drawCalls) / double(ms.size()));
    std::printf("triangles/frame %.0f, 3D pass pixels/frame %.0f (render scale %.2f at the end)\n",
                triangles / double(ms.size()), scenePixels / double(ms.size()),
                renderer.SceneScale(w, h));
    PrintFloorFigures(tickSeconds + drawSeconds, floorTimes, long(ms.size()), peak, r, startScale);
    std::printf("fps %.1f frame_ms_p95 %.2f\n", fps, p95);
    return 0;
}

}  // namespace sudsrun
