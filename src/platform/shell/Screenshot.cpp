/*
 * Parses options shared by the drawing shells, works out how many fixed frames a run lasts, and
 * takes screenshots. ParseRenderOptions removes what it knows from the argument list and leaves
 * the rest for other parsers. RunScreenshot opens an offscreen session, ticks the engine for the
 * count RunFrames gives, then draws once and writes the picture.
 */
#include "platform/shell/Screenshot.h"

#include <charconv>
#include <cmath>
#include <iostream>

#include "platform/core/Engine.h"
#include "platform/render/GameRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderTarget.h"
#include "platform/services/Input.h"
#include "platform/shell/HeadlessRunner.h"
#include "platform/shell/OffscreenSession.h"

namespace sudsrun {

const char* kRenderUsage =
    "       sudsrun --screenshot FILE [--level N] [--seconds S] [--autoplay | --input TRACE]\n"
    "               [--width W --height H] [--render-scale auto|dynamic|S] [--save PATH]\n"
    "       sudsrun --benchmark-render [--level N] [--seconds S] [--width W --height H]\n"
    "               [--render-scale auto|dynamic|S]\n"
    "       (--render-scale: the 3D scene's resolution against the output's; auto keeps it at\n"
    "        most about 540 x 960 pixels, S is a fixed scale 0.25 to 1, dynamic lowers it\n"
    "        while frames run long; the interface is always drawn at full resolution)\n";

namespace {
// The whole string has to be a number: "540" passes, while "540px", an empty string or a value too
// large for int fails.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// Unknown arguments keep their order. On an error `rest` is left as it was, but `out` may already
// hold the options parsed before the bad one.
std::string ParseRenderOptions(std::vector<std::string>& rest, RenderOptions& out) {
    std::vector<std::string> left;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // Takes the next argument and moves the loop past it. One starting with "--" counts as a
        // missing value, while "-5" is taken and left to the range check.
        auto value = [&](std::string& v) -> bool {
            if (i + 1 >= rest.size() || rest[i + 1].rfind("--", 0) == 0) return false;
            v = rest[++i];
            return true;
        };
        std::string v;
        int n = 0;
        if (a == "--screenshot") {
            if (!value(out.screenshotPath)) return "--screenshot needs a file";
        } else if (a == "--benchmark-render") {
            out.benchmark = true;
        } else if (a == "--width" || a == "--height") {
            if (!value(v) || !ParseInt(v, n) || n < 16 || n > 8192)
                return a + " needs a size in pixels (16 to 8192)";
            (a == "--width" ? out.width : out.height) = n;
        } else if (a == "--render-scale") {
            if (!value(v) || !eng::RenderScale::Parse(v, out.scale))
                return "--render-scale needs auto, dynamic or a scale from 0.25 to 1";
        } else {
            left.push_back(a);
        }
    }
    rest = std::move(left);
    return {};
}

long RunFrames(const ShellOptions& o) {
    if (o.frames) return *o.frames;
    // A part frame counts as a whole one, so 2.5 gives 3. The small subtraction absorbs division
    // error: 600.0000000001 stays 600 instead of becoming 601.
    if (o.seconds) return long(std::ceil(*o.seconds / o.dt - 1e-9));
    return 600;
}

int RunScreenshot(const ShellOptions& o, const RenderOptions& r, const GameStarter& start) {
    OffscreenSession session;
    if (std::string err = session.Open(o, r, start); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    eng::Engine& engine = eng::Engine::Get();
    eng::GameRenderer& renderer = session.renderer;
    const int w = session.width, h = session.height;
    std::string err;
    const long frames = RunFrames(o);
    // Nothing is drawn in this loop, but the renderer still has to advance after each tick, by the
    // delta time that tick set, to keep step with the game. With zero frames the picture shows the
    // game as it was started.
    for (long f = 0; f < frames; ++f) {
        engine.Tick(float(o.dt));
        renderer.Advance(eng::Time::deltaTime());
    }
    renderer.Render(w, h);
    // The pixels are copied out while the session, which owns the target, is still open.
    eng::Pixels image = session.target.Read();
    bool ok = eng::WritePng(r.screenshotPath, image, &err);
    if (!ok)
        std::cerr << "sudsrun: " << err << "\n";
    else
        std::cout << "wrote " << r.screenshotPath << " (" << w << " x " << h << ") at "
                  << engine.time.time << " s of game time\n";
    session.Close();
    return ok ? 0 : 1;
}

}  // namespace sudsrun
