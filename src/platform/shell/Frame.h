#pragma once
// One frame of the game, the same in every drawing shell (the native window
// and the web page): the screen size goes to input, the engine steps by the
// frame's real time and the renderer draws the scene at the drawable size.
// No sleeping and no event polling in here: each shell does that around it.
#include <string>

#include "platform/core/Error.h"
#include "platform/render/GameRenderer.h"

namespace sudsrun {

// What the window and the page draw the 3D pass at unless told otherwise: full
// resolution, lowered while frames run long, its edges filtered.
inline constexpr eng::RenderScale kWindowScale{eng::RenderScale::Mode::Dynamic};
struct Antialias {
    bool edgeFilter = true;
    int samples = 0;  // multisampling instead, when above 0
};
inline constexpr Antialias kWindowAntialias{};

class GameFrame {
  public:
    // Needs a current GL context; an error text on failure.
    [[nodiscard]] eng::Error Init();
    void Shutdown();
    // Steps the game by `dt` real seconds and draws it at width × height pixels.
    void Frame(float dt, int width, int height);
    eng::GameRenderer& renderer() { return renderer_; }

  private:
    eng::GameRenderer renderer_;
};

}  // namespace sudsrun
