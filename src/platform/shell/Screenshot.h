#pragma once
// Screenshots without a display: the game runs headless to a game time with a
// fixed frame time, then the last frame is drawn offscreen and written as a PNG.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderScale.h"
#include "platform/shell/HeadlessRunner.h"

namespace sudsrun {

// The options of the drawing shells (window, screenshot, render benchmark).
struct RenderOptions {
    std::string screenshotPath;  // --screenshot FILE
    bool benchmark = false;      // --benchmark-render
    int width = 540;             // --width W
    int height = 960;            // --height H
    eng::RenderScale scale;      // --render-scale auto|dynamic|S
};

// Takes the drawing shells' options out of `rest` (Options::rest), leaving the
// others there; an error text on a bad value.
std::string ParseRenderOptions(std::vector<std::string>& rest, RenderOptions& out);

extern const char* kRenderUsage;

// The number of fixed frames a run of `o` lasts (--frames, --seconds, else 600).
long RunFrames(const ShellOptions& o);

int RunScreenshot(const ShellOptions& o, const RenderOptions& r, const GameStarter& start);

}  // namespace sudsrun
