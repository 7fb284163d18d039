#include "platform/shell/web/WebShell.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ShaderProgram.h"
#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Input.h"
#include "platform/services/Pause.h"
#include "platform/services/StateDump.h"
#include "platform/services/StoreBrowser.h"
#include "platform/services/StorePrefs.h"
#include "platform/shell/Frame.h"
#include "platform/shell/HeadlessRunner.h"
#include "platform/shell/OpenAlDevice.h"
#include "platform/shell/Options.h"
#include "platform/shell/web/HostPage.h"
#include "platform/shell/web/LocalStorage.h"
#include "platform/shell/web/WebHaptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

namespace sudsrun {
namespace {

constexpr const char* kCanvas = "#canvas";
// The backing store is at most this many pixels across its shorter side (a 3x
// phone renders 1080 across; a landscape page, 1080 high).
constexpr double kMaxPixelsAcross = 1080.0;
constexpr int kNoTouch = -1;

struct WebShell {
    GameFrame frame;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    double lastMs = 0.0;  // 0: the next frame takes a nominal step (start, resume)
    bool hidden = false;
    int touchId = kNoTouch;
    bool mouseHeld = false;
    int width = 0, height = 0;  // the canvas's pixels
    double cssWidth = 1.0, cssHeight = 1.0;
    long frames = 0;
    bool soundOpened = false;  // once the first frame is shown
    float nominalDt = 1.0f / 60.0f;
};

WebShell& W() {
    static WebShell shell;
    return shell;
}

// Matches the canvas's pixels to its laid-out size at the device pixel ratio.
void FitCanvas() {
    WebShell& w = W();
    double cw = 0.0, ch = 0.0;
    emscripten_get_element_css_size(kCanvas, &cw, &ch);
    if (cw < 1.0 || ch < 1.0) return;
    const double ratio =
        std::min(emscripten_get_device_pixel_ratio(), kMaxPixelsAcross / std::min(cw, ch));
    const int pw = std::max(1, int(std::lround(cw * ratio)));
    const int ph = std::max(1, int(std::lround(ch * ratio)));
    w.cssWidth = cw;
    w.cssHeight = ch;
    // The 3D pass starts at the canvas's full resolution, at most two device
    // pixels per CSS pixel, and comes down only while frames run long.
    eng::RenderScale scale = w.frame.renderer().renderScale();
    scale.pixelRatio = float(double(pw) / cw);
    w.frame.renderer().SetRenderScale(scale);
    if (pw != w.width || ph != w.height) {
        w.width = pw;
        w.height = ph;
        // A canvas the page made at this size keeps its drawing buffer.
        int now[2] = {0, 0};
        emscripten_get_canvas_element_size(kCanvas, &now[0], &now[1]);
        if (now[0] != pw || now[1] != ph) emscripten_set_canvas_element_size(kCanvas, pw, ph);
    }
}

// clang-format off
EM_JS(double, sr_canvas_left, (), { return document.getElementById("canvas").getBoundingClientRect().left; });
// clang-format on
// clang-format off
EM_JS(double, sr_canvas_top, (), { return document.getElementById("canvas").getBoundingClientRect().top; });
// clang-format on

// A point of the page (CSS pixels from the viewport's top left) to input pixels
// (the canvas's pixels, origin bottom left).
glm::vec2 ToPixels(long clientX, long clientY) {
    const WebShell& w = W();
    const double x = double(clientX) - sr_canvas_left(), y = double(clientY) - sr_canvas_top();
    const double sx = double(w.width) / w.cssWidth, sy = double(w.height) / w.cssHeight;
    return glm::vec2(float(x * sx), float(double(w.height) - y * sy));
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    WebShell& w = W();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const glm::vec2 p = ToPixels(t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // The first finger steers; a second one is ignored until it lifts.
            if (w.touchId != kNoTouch || w.mouseHeld) continue;
            w.touchId = t.identifier;
            eng::Input::QueuePointerDown(p);
        } else if (t.identifier == w.touchId) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                eng::Input::QueuePointerMove(p);
            } else {
                eng::Input::QueuePointerUp(p);
                w.touchId = kNoTouch;
            }
        }
    }
    return EM_TRUE;  // no scroll, zoom, pull-to-refresh or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    WebShell& w = W();
    if (w.touchId != kNoTouch) return EM_TRUE;
    const glm::vec2 p = ToPixels(e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) {
        w.mouseHeld = true;
        eng::Input::QueuePointerDown(p);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && w.mouseHeld) {
        eng::Input::QueuePointerMove(p);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && w.mouseHeld) {
        w.mouseHeld = false;
        eng::Input::QueuePointerUp(p);
    }
    return EM_TRUE;
}

// The input service's name for a DOM key, or "" for keys the game ignores.
std::string KeyName(const EmscriptenKeyboardEvent* e) {
    const std::string key = e->key;
    if (key == "ArrowLeft") return "left";
    if (key == "ArrowRight") return "right";
    if (key == "ArrowUp") return "up";
    if (key == "ArrowDown") return "down";
    if (key == " ") return "space";
    if (key == "Enter") return "enter";
    if (key == "Escape") return "escape";
    if (key == "Tab") return "tab";
    if (key == "Backspace") return "backspace";
    if (key == "Shift") return "shift";
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return key;
        if (c >= 'A' && c <= 'Z') return std::string(1, char(c - 'A' + 'a'));
        if (c >= '0' && c <= '9') return key;
    }
    return {};
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const std::string name = KeyName(e);
    if (name.empty() || e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!e->repeat) eng::Input::QueueKeyDown(name);
    } else {
        eng::Input::QueueKeyUp(name);
    }
    return EM_TRUE;
}

// A hidden page pauses the game as a window losing focus does, and steps
// nothing at all. Shown again, it stays paused: the pause panel is up and the
// player resumes when ready, with no jump in time for the hidden stretch.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    WebShell& w = W();
    const bool hidden = e->hidden != 0;
    if (hidden == w.hidden) return EM_FALSE;
    w.hidden = hidden;
    if (hidden) {
        // A drag cut off by the page going away ends here, not after the return.
        if (w.touchId != kNoTouch || w.mouseHeld) {
            w.touchId = kNoTouch;
            w.mouseHeld = false;
            eng::Input::QueuePointerUp(eng::Input::PointerPosition());
        }
        eng::Pause::Set(true);
    } else {
        w.lastMs = 0.0;
    }
    return EM_FALSE;
}

// clang-format off
EM_JS(void, sr_first_frame, (), {
    if (typeof window.sudsrunFirstFrame === "function") window.sudsrunFirstFrame();
});
// clang-format on

// clang-format off
EM_JS(void, sr_fail, (const char* text), {
    if (typeof window.sudsrunFail === "function") window.sudsrunFail(UTF8ToString(text));
});
// clang-format on

// Analytics events go to the console and window.sudsrunEvents (the last 256),
// and stay on the device: the page's storage keeps the last 2,000 lines, at
// most 256 KB, under "sudsrun-events" (outside the store's "sudsrun/" keys),
// for the studio to download. Nothing is sent anywhere. The lines a frame sends
// are written once that frame's code has returned (a microtask: after the
// frame's own store writes, before anything else runs), so a browser killed
// without a page-hide loses at most the frame it was in; storage that refuses
// them loses only these lines.
// clang-format off
EM_JS(void, sr_event_line, (const char* line), {
    var text = UTF8ToString(line);
    console.log(text);
    var ring = window.sudsrunEvents || (window.sudsrunEvents = []);
    ring.push(text);
    if (ring.length > 256) ring.splice(0, ring.length - 256);
    var kept = window.sudsrunKeptEvents;
    if (!kept) {
        kept = window.sudsrunKeptEvents = { lines: [], due: false };
        kept.flush = function () {
            kept.due = false;
            if (!kept.lines.length) return;
            var fresh = kept.lines;
            kept.lines = [];
            try {
                var old = localStorage.getItem("sudsrun-events");
                var all = (old ? old.split("\n") : []).concat(fresh);
                if (all.length > 2000) all = all.slice(all.length - 2000);
                var joined = all.join("\n");
                while (joined.length > 262144 && all.length > 1) {
                    all = all.slice(Math.ceil(all.length / 10));
                    joined = all.join("\n");
                }
                localStorage.setItem("sudsrun-events", joined);
            } catch (e) {
            }
        };
        window.addEventListener("pagehide", kept.flush);
        document.addEventListener("visibilitychange", function () { if (document.hidden) kept.flush(); });
    }
    kept.lines.push(text);
    if (!kept.due) {
        kept.due = true;
        Promise.resolve().then(kept.flush);
    }
});
// clang-format on

// No sound device is no reason to stop: the game goes on silently. Opened once
// the first frame is shown: making the sounds would hold the start screen back,
// and a page's sound waits for a first touch anyway.
void OpenSound() {
    W().soundOpened = true;
    std::string audioError;
    if (auto device = eng::OpenOpenAlDevice(&audioError)) {
        eng::Audio::SetDevice(std::move(device));
        ApplyHostMute();
    } else
        eng::Log::Warning("Sound is off: " + audioError);
}

// The browser's language (navigator.language, such as "en-US"), malloc'd; 0 if none.
// clang-format off
EM_JS(char*, sr_device_language, (), {
    var text = (navigator.language || "") + "";
    var n = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(n);
    stringToUTF8(text, ptr, n);
    return ptr;
});
// clang-format on

// Whether the browser asks for reduced motion (the prefers-reduced-motion media query).
// clang-format off
EM_JS(int, sr_device_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// clang-format on

// The game's language for the page's own texts: the root element's lang, and
// a "sudsrun:language" event on window whenever it changes.
// clang-format off
EM_JS(void, sr_set_language, (const char* code), {
    var lang = UTF8ToString(code);
    document.documentElement.lang = lang;
    window.dispatchEvent(new CustomEvent("sudsrun:language", {detail: {language: lang}}));
});
// clang-format on

void ShowLanguage() {
    static std::string shown;
    const std::string& now = eng::TextTable::Language();
    if (now == shown) return;
    shown = now;
    sr_set_language(now.c_str());
}

void Loop() {
    WebShell& w = W();
    if (w.hidden) return;
    // The first frame is on the screen by the next call.
    if (w.frames > 0 && !w.soundOpened) OpenSound();
    const double now = emscripten_get_now();
    // The browser calls at the display's rate; a set target frame rate skips
    // calls that come well before the next frame is due (a 120 Hz screen at 60).
    const int target = eng::Time::targetFrameRate();
    if (target > 0 && w.lastMs > 0.0 && now - w.lastMs < 0.75 * 1000.0 / target) return;
    const float dt = w.lastMs > 0.0 ? float((now - w.lastMs) / 1000.0) : w.nominalDt;
    // The browser draws on its own time: a frame that ran long shows as a late
    // next call, so the time between calls is what the dynamic scale follows.
    if (w.lastMs > 0.0) w.frame.renderer().ReportFrameTime(double(dt));
    w.lastMs = now;
    FitCanvas();
    if (w.frames == 0) MarkStartStage("first-tick");
    w.frame.Frame(dt, w.width, w.height);
    NotifyHost();
    ShowLanguage();
    if (++w.frames == 1) {
        MarkStartStage("first-frame");
        sr_first_frame();
    }
}

// The game's options on the page, from the page's arguments.
ShellOptions ForThePage(ShellOptions o) {
    for (const std::string& unknown : o.rest)
        eng::Log::Warning("web: ignoring option \"" + unknown + "\"");
    // The save is the page's storage; events go to the console, not a file.
    if (o.savePath.empty()) o.savePath = "sudsrun/";
    o.eventsPath.clear();
    o.eventsBesideSave = false;
    o.playerKeys = true;
    if (char* locale = sr_device_language()) {
        o.deviceLanguage = eng::TextTable::CodeOfLocale(locale);
        std::free(locale);
    }
    o.deviceReducedMotion = sr_device_reduced_motion() != 0;
    return o;
}

}  // namespace
}  // namespace sudsrun

extern "C" {

// The game's state for the page's tests: the state dump's parts, the frame
// count, game time, time hidden and the store's entries, as JSON text.
EMSCRIPTEN_KEEPALIVE const char* sudsrun_state() {
    static std::string text;
    nlohmann::json state = eng::StateDump::Collect();
    nlohmann::json store = nlohmann::json::object();
    for (const auto& entry : eng::Prefs::AllEntries())
        store[entry.key] = std::visit([](const auto& v) { return nlohmann::json(v); }, entry.value);
    state["store"] = std::move(store);
    const eng::Engine& engine = eng::Engine::Get();
    // The buttons a finger can press now, by object name, with their centres in
    // input pixels (origin bottom left).
    nlohmann::json buttons = nlohmann::json::array();
    for (eng::Button* button : engine.FindAllActive<eng::Button>()) {
        const auto* rect = button->GetComponent<eng::UIRect>();
        if (!rect) continue;
        const glm::vec2 c = rect->ScreenRect().center();
        if (eng::UI::ButtonAt(c) != button) continue;
        buttons.push_back({{"name", button->gameObject().name}, {"x", c.x}, {"y", c.y}});
    }
    state["buttons"] = std::move(buttons);
    // The screen's labels as drawn: text, box (input pixels, origin bottom left)
    // and font size in CSS pixels.
    nlohmann::json labels = nlohmann::json::array();
    const double cssPerPixel =
        sudsrun::W().width > 0 ? sudsrun::W().cssWidth / sudsrun::W().width : 1.0;
    for (eng::Text* text : engine.FindAllActive<eng::Text>()) {
        const auto* rect = text->GetComponent<eng::UIRect>();
        const eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!rect || !canvas || !canvas->IsScreenSpace() || text->text.empty() ||
            text->alpha() <= 0.0f)
            continue;
        const eng::Rect r = rect->ScreenRect();
        const float unscaled = rect->Size().x;
        const double px = unscaled > 0.0f ? double(text->fontSize) * r.width() / unscaled : 0.0;
        labels.push_back({{"text", text->text},
                          {"x", r.min.x},
                          {"y", r.min.y},
                          {"w", r.width()},
                          {"h", r.height()},
                          {"cssPx", px * cssPerPixel}});
    }
    state["labels"] = std::move(labels);
    state["frames"] = engine.time.frameCount;
    state["gameTime"] = engine.time.time;
    state["shellFrames"] = sudsrun::W().frames;
    state["hidden"] = sudsrun::W().hidden;
    state["paused"] = eng::Pause::IsPaused();
    state["soundGain"] = sudsrun::SoundGain();
    state["language"] = eng::TextTable::Language();
    state["width"] = sudsrun::W().width;
    state["height"] = sudsrun::W().height;
    text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

}  // extern "C"

namespace sudsrun {

int RunWebShell(const ShellOptions& arguments, const std::string& error, const GameStarter& start) {
    WebShell& w = W();
    if (!error.empty()) {
        std::cerr << "sudsrun: " << error << "\n";
        sr_fail(error.c_str());
        return 1;
    }
    const ShellOptions o = ForThePage(arguments);
    w.nominalDt = float(o.dt);
    eng::Log::SetVerbose(o.verbose);

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // The page makes its context with these same attributes before the game
    // starts (index.html); a change here goes there too.
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // the tests read the drawn frame back
    // WebGL 2 itself has all the renderer uses; turning every extension on costs
    // hundreds of milliseconds at start-up in some browsers.
    attrs.enableExtensionsByDefault = EM_FALSE;
    w.context = emscripten_webgl_create_context(kCanvas, &attrs);
    if (w.context <= 0) {
        sr_fail("webgl2");
        return 1;
    }
    emscripten_webgl_make_context_current(w.context);
    FitCanvas();

    eng::StoreBrowser::SetDefaultStorage(MakeLocalStorage);
    eng::Haptics::SetDevice(MakeWebHaptics());
    eng::Analytics::SetLineSink([](const std::string& line) { sr_event_line(line.c_str()); });

    if (std::string err = w.frame.Init(); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        sr_fail(err.c_str());
        return 1;
    }
    MarkStartStage("renderer");
    // The browser's GPU process compiles beside the page: the programs are
    // handed over now and compile while the game starts (the flush sends them
    // at once, not when this task ends).
    eng::ShaderProgram::StartPrepared();
    glFlush();
    w.frame.renderer().SetRenderScale(kWindowScale);
    w.frame.renderer().SetSamples(kWindowAntialias.samples);
    w.frame.renderer().SetEdgeFilter(kWindowAntialias.edgeFilter);
    FitCanvas();
    eng::Input::SetScreenSize(std::max(1, w.width), std::max(1, w.height));
    if (std::string err = start(o); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        sr_fail(err.c_str());
        return 1;
    }
    MarkStartStage("started");
    // Every program is linked before the first frame draws. WebGL reads a
    // program's link status before its first use, and that read waits until
    // the GPU process has done everything sent before it: in the middle of a
    // frame, the draws so far; here, nothing but the compiles.
    eng::ShaderProgram::BuildPrepared();
    MarkStartStage("programs");
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);

    emscripten_set_main_loop(Loop, 0, EM_FALSE);
    return 0;
}

}  // namespace sudsrun
