#pragma once
// The native window: an SDL2 window with a current OpenGL ES 3.0 context, on
// screen (resizable, portrait by default) or through SDL's offscreen driver
// for screenshots and benchmarks without a display.
#include <memory>
#include <string>

#include "platform/core/Error.h"
#include "platform/render/RenderScale.h"
#include "platform/shell/Frame.h"
#include "platform/shell/HeadlessRunner.h"

struct SDL_Window;

namespace sudsrun {

class GlWindow {
  public:
    GlWindow() = default;
    ~GlWindow() { Close(); }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Opens the window and makes its context current; an error text on failure.
    [[nodiscard]] eng::Error Open(const char* title, int width, int height, bool offscreen);
    void Close();
    void Swap();
    // Pixels of the framebuffer (may differ from the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // Window size in the units mouse events use.
    int windowWidth() const;
    int windowHeight() const;
    SDL_Window* handle() const { return window_; }
    bool isOpen() const { return window_ != nullptr; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
};

// Window size of the native shell unless --width / --height say otherwise.
constexpr int kDefaultWindowWidth = 540;
constexpr int kDefaultWindowHeight = 960;

// The game in a window, one frame at a time: window events become pointer
// and key input, the engine ticks on the wall clock, the frame is drawn and
// shown, and the loop is paced to the target frame rate.
class WindowedGame {
  public:
    WindowedGame();
    ~WindowedGame();
    // Opens the window, the renderer and the game (started by `start`); an error
    // text on failure. The 3D pass is drawn at `scale` (its pixel ratio the
    // window's own) with its edges smoothed as `antialias` says.
    [[nodiscard]] eng::Error Open(const ShellOptions& o, const GameStarter& start, int width,
                                  int height, const eng::RenderScale& scale = kWindowScale,
                                  const Antialias& antialias = kWindowAntialias);
    // One frame; false once the window was closed (nothing more is drawn then).
    bool RunFrame();
    void Close();
    const GlWindow& window() const { return window_; }
    long framesDrawn() const { return frames_; }

  private:
    struct State;
    GlWindow window_;
    std::unique_ptr<State> state_;
    long frames_ = 0;
};

// The game in a window until it is closed. Returns the process exit code.
int RunWindowed(const ShellOptions& o, const GameStarter& start, int width = kDefaultWindowWidth,
                int height = kDefaultWindowHeight, const eng::RenderScale& scale = kWindowScale,
                const Antialias& antialias = kWindowAntialias);

// The key name the input service uses for an SDL key code, or "" for keys the game ignores.
std::string KeyName(int sdlKeycode);

}  // namespace sudsrun
