#pragma once
// What the screenshot and the render benchmark share: a hidden window for the GL
// context, the renderer, a target of exactly the asked size, and the game started.
#include <string>

#include "platform/core/Error.h"
#include "platform/render/GameRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/shell/Screenshot.h"
#include "platform/shell/Window.h"

namespace sudsrun {

class OffscreenSession {
  public:
    // Everything up and the game started; an error text on failure (then Close is not needed).
    [[nodiscard]] eng::Error Open(const ShellOptions& o, const RenderOptions& r,
                                  const GameStarter& start);
    // Releases the target and the renderer, and stops the game.
    void Close();

    eng::GameRenderer renderer;
    eng::RenderTarget target;
    int width = 0;
    int height = 0;

  private:
    GlWindow window_;
};

}  // namespace sudsrun
