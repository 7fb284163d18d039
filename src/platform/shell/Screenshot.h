#pragma once
// Screenshots without a display: the game runs headless to a game time with a
// fixed frame time, then the last frame is drawn offscreen and written as a PNG.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/render/RenderScale.h"
#include "platform/shell/HeadlessRunner.h"

namespace sudsrun {

// The options of the drawing shells (window, screenshot, render benchmark).
struct RenderOptions {
    std::string screenshotPath;  // --screenshot FILE
    bool benchmark = false;      // --benchmark-render
    bool floor = false;          // --floor: the benchmark's floor alone (RenderFloor.h)
    // The game's program, which the benchmark runs with --floor for the floor's
    // memory; the command line sets it, nothing else does.
    std::string floorProgram;
    int width = 540;   // --width W
    int height = 960;  // --height H
    // --render-scale auto|dynamic|S: dynamic, as in the window, unless asked
    eng::RenderScale scale{eng::RenderScale::Mode::Dynamic};
    // --antialias filter|off|N: the 3D pass's edges smoothed by a filter (the
    // default), not at all, or by N-sample multisampling
    bool edgeFilter = true;
    int samples = 0;
};

// Takes the drawing shells' options out of `rest` (Options::rest), leaving the
// others there; an error text on a bad value.
[[nodiscard]] eng::Error ParseRenderOptions(std::vector<std::string>& rest, RenderOptions& out);

extern const char* kRenderUsage;

// The number of fixed frames a run of `o` lasts (--frames, --seconds, else 600).
long RunFrames(const ShellOptions& o);

int RunScreenshot(const ShellOptions& o, const RenderOptions& r, const GameStarter& start);

}  // namespace sudsrun
