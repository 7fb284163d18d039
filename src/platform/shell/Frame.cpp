#include "platform/shell/Frame.h"

#include "platform/core/Engine.h"
#include "platform/services/Input.h"

namespace sudsrun {

std::string GameFrame::Init() {
    std::string err;
    if (!renderer_.Init(&err)) return err.empty() ? "cannot start the renderer" : err;
    return {};
}

void GameFrame::Shutdown() {
    renderer_.Shutdown();
}

void GameFrame::Frame(float dt, int width, int height) {
    // A resize or rotation re-lays out the interface from the next tick on.
    if (width > 0 && height > 0 &&
        (width != eng::Input::ScreenWidth() || height != eng::Input::ScreenHeight()))
        eng::Input::SetScreenSize(width, height);
    eng::Engine::Get().Tick(dt);
    renderer_.Advance(eng::Time::deltaTime());
    renderer_.Render(width, height);
}

}  // namespace sudsrun
