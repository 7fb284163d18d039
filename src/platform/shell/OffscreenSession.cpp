/*
 * Brings up the pieces in the order they depend on each other: the hidden window gives the GL
 * context the renderer needs, and the game starts last, with the target bound and input told its
 * size.
 */
#include "platform/shell/OffscreenSession.h"

#include "platform/services/Input.h"
#include "platform/shell/HeadlessRunner.h"

namespace sudsrun {

std::string OffscreenSession::Open(const ShellOptions& o, const RenderOptions& r,
                                   const GameStarter& start) {
    if (std::string err = window_.Open("Suds Run", 16, 16, true); !err.empty()) return err;
    std::string err;
    if (!renderer.Init(&err)) return err;
    renderer.SetRenderScale(r.scale);
    // Frames go to a target of exactly the asked size, whatever the window became.
    width = r.width;
    height = r.height;
    if (!target.Create(width, height, &err)) {
        renderer.Shutdown();
        return err;
    }
    target.Bind();
    eng::Input::SetScreenSize(width, height);
    err = start(o);
    // The start can fail with the save already open, so the game is stopped here too.
    if (!err.empty()) {
        target.Release();
        renderer.Shutdown();
        StopGame();
    }
    return err;
}

void OffscreenSession::Close() {
    target.Release();
    renderer.Shutdown();
    StopGame();
}

}  // namespace sudsrun
