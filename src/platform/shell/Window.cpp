/*
 * Owns the SDL window with its GL context and runs the game in it. WindowedGame::Open brings up
 * the window, the renderer, the game and then sound; RunFrame pumps events into the input service,
 * measures the time since the last frame, draws, swaps and paces the loop. State holds what lasts
 * between frames, such as the clock and whether a drag is under way. Close takes things down with
 * the window last, since the renderer needs its context, and a failed Open goes through the same
 * path.
 */
#include "platform/shell/Window.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/services/Pause.h"
#include "platform/shell/Frame.h"
#include "platform/shell/HeadlessRunner.h"
#include "platform/shell/OpenAlDevice.h"
#include "platform/ui/TextTable.h"

namespace sudsrun {

// Reopening first closes what was open. Each failure after SDL has started calls Close, so a
// failed Open leaves nothing half made.
std::string GlWindow::Open(const char* title, int width, int height, bool offscreen) {
    Close();
    // SDL picks its video driver when the subsystem starts, so the hint has to be set before that.
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touch screens send mouse events too: one pointer path serves both.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot start SDL video: ") + SDL_GetError();
    sdlStarted_ = true;
    // These attributes shape the window and context made after them, so they have to come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!offscreen) flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
    if (!window_) {
        // The text is copied before Close, whose own SDL calls could replace the error.
        std::string err = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return err;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string err = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return err;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    return {};
}

// Goes in reverse order of creation: context, window, subsystem. Each step checks and then clears
// its own mark, so this works after a partial Open, and a second call does nothing.
void GlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdlStarted_ = false;
}

void GlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// This and the three size getters below return 0 while no window is open; callers that divide by a
// size have to check for that.
int GlWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int GlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}
int GlWindow::windowWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int GlWindow::windowHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

std::string KeyName(int key) {
    switch (key) {
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
            return "enter";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        // Both shift keys share one name, so the input service cannot tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return "shift";
        default:
            break;
    }
    // SDL's letter and digit codes run in order, so SDLK_c is two past SDLK_a and gives "c". The
    // code names the key without modifiers, so a held shift still gives a small letter.
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
    return {};
}

namespace {

// Mouse coordinates (window units, y down) to input pixels (drawable, y up).
glm::vec2 ToPixels(const GlWindow& w, int x, int y) {
    // With a 540 x 960 window on 1080 x 1920 pixels both factors are 2, and a click at (100, 200)
    // becomes (200, 1520): y is scaled first, then taken from the drawable height. A window size
    // of 0 falls back to a factor of 1.
    float sx = w.windowWidth() > 0 ? float(w.drawableWidth()) / float(w.windowWidth()) : 1.0f;
    float sy = w.windowHeight() > 0 ? float(w.drawableHeight()) / float(w.windowHeight()) : 1.0f;
    return glm::vec2(float(x) * sx, float(w.drawableHeight()) - float(y) * sy);
}

// Feeds this frame's window events to the input service; false once the window closes.
bool PumpEvents(const GlWindow& window, bool& pointerHeld) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The loop goes on after a quit, so the queue is emptied before the caller hears
                // of it.
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointerHeld = true;
                    eng::Input::QueuePointerDown(ToPixels(window, e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only during a drag; hovering is not passed on.
                if (pointerHeld)
                    eng::Input::QueuePointerMove(ToPixels(window, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a held pointer is dropped, such as the one that follows a drag
                // already ended by a loss of focus.
                if (e.button.button == SDL_BUTTON_LEFT && pointerHeld) {
                    pointerHeld = false;
                    eng::Input::QueuePointerUp(ToPixels(window, e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                // Holding a key makes the system repeat it; only the first press goes through, so
                // one press gives one key down.
                if (!e.key.repeat)
                    if (std::string k = KeyName(e.key.keysym.sym); !k.empty())
                        eng::Input::QueueKeyDown(k);
                break;
            case SDL_KEYUP:
                if (std::string k = KeyName(e.key.keysym.sym); !k.empty())
                    eng::Input::QueueKeyUp(k);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    // A drag cut off by the focus change ends here, not after the resume.
                    if (pointerHeld) {
                        pointerHeld = false;
                        // A window event carries no coordinates, so the release is placed where
                        // the pointer was last known to be.
                        eng::Input::QueuePointerUp(eng::Input::PointerPosition());
                    }
                    eng::Pause::Set(true);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                eng::Pause::Set(true);
                break;
            default:
                break;
        }
    }
    return open;
}

// The first of the system's preferred languages ("en" of "en_US"); empty if none.
std::string DeviceLanguage() {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null, so this test also covers an
        // empty list. The code is taken before the list is freed.
        if (locales[0].language) code = eng::TextTable::CodeOfLocale(locales[0].language);
        SDL_free(locales);
    }
    return code;
}

}  // namespace

struct WindowedGame::State {
    GameFrame frame;
    std::chrono::steady_clock::time_point last;
    // Matches neither 0 nor 1, the intervals RunFrame asks for, so the first frame sets one.
    int swapInterval = -2;
    bool pointerHeld = false;
    // Set once the starter has succeeded; it lets RunFrame run and tells Close that there is a
    // game to stop.
    bool started = false;
};

WindowedGame::WindowedGame() = default;
// Defined here rather than in the header because destroying the unique_ptr needs the full State
// type.
WindowedGame::~WindowedGame() {
    Close();
}

// The renderer comes after the window because it needs the context, and its settings and the
// screen size are in place before the game starts. An error in any of these steps closes
// everything; a missing sound device does not.
std::string WindowedGame::Open(const ShellOptions& o, const GameStarter& start, int width,
                               int height, const eng::RenderScale& scale,
                               const Antialias& antialias) {
    Close();
    if (std::string err = window_.Open("Suds Run", width, height, false); !err.empty()) return err;
    state_ = std::make_unique<State>();
    std::string err = state_->frame.Init();
    if (!err.empty()) {
        Close();
        return err;
    }
    state_->frame.renderer().SetRenderScale(scale);
    state_->frame.renderer().SetSamples(antialias.samples);
    state_->frame.renderer().SetEdgeFilter(antialias.edgeFilter);
    eng::Input::SetScreenSize(window_.drawableWidth(), window_.drawableHeight());
    // The caller's options are const, so the device's language and the player's keys go into a
    // copy.
    ShellOptions withDevice = o;
    withDevice.deviceLanguage = DeviceLanguage();
    withDevice.playerKeys = true;
    if (err = start(withDevice); !err.empty()) {
        Close();
        return err;
    }
    state_->started = true;
    // No sound device is no reason to stop: the game goes on silently.
    std::string audioError;
    if (auto device = eng::OpenOpenAlDevice(&audioError))
        eng::Audio::SetDevice(std::move(device));
    else
        eng::Log::Warning("Sound is off: " + audioError);
    // The window, the GL driver and the sound device run threads already, so
    // one more renders the sounds before they are first played.
    eng::SoundBank::RenderInBackground();
    // Taken last, so that the time spent loading does not turn up as a huge first frame.
    state_->last = std::chrono::steady_clock::now();
    return {};
}

bool WindowedGame::RunFrame() {
    if (!state_ || !state_->started) return false;
    State& s = *state_;
    if (!PumpEvents(window_, s.pointerHeld)) return false;
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    // A high-density display gives more pixels than the window has points.
    if (const int points = window_.windowWidth(); points > 0) {
        // Read anew each frame, so a window moved to another display gets the right ratio: 1080
        // pixels across 540 points gives 2. The rest of the scale goes back as the renderer had
        // it.
        eng::RenderScale scale = s.frame.renderer().renderScale();
        scale.pixelRatio = float(w) / float(points);
        s.frame.renderer().SetRenderScale(scale);
    }
    // A set target frame rate paces the loop itself; otherwise the display does.
    const int target = eng::Time::targetFrameRate();
    // Interval 0 lets the swap return without waiting for the display, because the sleep at the
    // end does the pacing; with both, the waits could add up.
    const int wantInterval = target > 0 ? 0 : 1;
    if (wantInterval != s.swapInterval) {
        SDL_GL_SetSwapInterval(wantInterval);
        s.swapInterval = wantInterval;
    }
    using Clock = std::chrono::steady_clock;
    const auto now = Clock::now();
    // Runs from the start of one frame to the start of the next, so it includes the last swap and
    // sleep, and game time follows the wall clock.
    const float dt = std::chrono::duration<float>(now - s.last).count();
    s.last = now;
    s.frame.Frame(dt, w, h);
    window_.Swap();
    // The frame's own work, the swap included (a software GL draws there), the
    // pacing sleep not.
    s.frame.renderer().ReportFrameTime(std::chrono::duration<double>(Clock::now() - now).count());
    ++frames_;
    // The deadline counts from the frame's start: at a target of 30 it lies about 33.3 ms on, so
    // 10 ms of work leaves about 23.3 ms of sleep. A frame that overran goes on at once.
    if (target > 0)
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / target)));
    return true;
}

void WindowedGame::Close() {
    if (state_) {
        // The renderer shuts down while the window's context still exists. The sound device is
        // detached before the game stops, and the game is stopped only if it got as far as
        // starting.
        state_->frame.Shutdown();
        eng::Audio::SetDevice(nullptr);
        if (state_->started) StopGame();
        state_.reset();
    }
    window_.Close();
}

int RunWindowed(const ShellOptions& o, const GameStarter& start, int width, int height,
                const eng::RenderScale& scale, const Antialias& antialias) {
    WindowedGame game;
    if (std::string err = game.Open(o, start, width, height, scale, antialias); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    // All the work is in the condition; a closed window ends the loop and counts as a normal exit
    // with code 0.
    while (game.RunFrame()) {
    }
    game.Close();
    return 0;
}

}  // namespace sudsrun
