/*
 * Connects the game and its embedding page in both directions: C++ calls become DOM events and
 * performance marks, and the exported C functions set pause and mute. One shared static record
 * holds the observer and the mute flag.
 */
#include "platform/shell/web/HostPage.h"

#include <AL/al.h>
#include <emscripten.h>

#include "platform/audio/Audio.h"
#include "platform/services/Pause.h"

// clang-format off
EM_JS(void, sr_host_event, (const char* name, const char* detail), {
    var event = new CustomEvent("sudsrun:" + UTF8ToString(name), { detail: JSON.parse(UTF8ToString(detail)) });
    window.dispatchEvent(event);
});
// clang-format on

// clang-format off
EM_JS(void, sr_mark, (const char* stage), {
    if (typeof performance !== "undefined" && performance.mark) performance.mark("sudsrun:" + UTF8ToString(stage));
});
// clang-format on

namespace sudsrun {

namespace {

struct HostPage {
    std::function<void()> observer;
    bool muted = false;
    bool listening = false;
};

HostPage& H() {
    static HostPage host;
    return host;
}

}  // namespace

void RaiseHostEvent(const std::string& name, const std::string& detailJson) {
    // The detail goes through JSON.parse, which throws on malformed or empty text; pass "{}" for
    // no detail.
    sr_host_event(name.c_str(), detailJson.c_str());
}

void SetHostObserver(std::function<void()> observer) {
    H().observer = std::move(observer);
    // The listener is added once and looks the observer up at each call, so a later observer
    // simply replaces the earlier one.
    if (!H().listening) {
        H().listening = true;
        eng::Pause::AddListener([](bool) { NotifyHost(); });
    }
}

void NotifyHost() {
    if (H().observer) H().observer();
}

void ApplyHostMute() {
    // With no device yet, the flag just waits in H(); OpenSound calls this again after setting the
    // device, so an early mute still applies.
    if (eng::Audio::HasDevice()) alListenerf(AL_GAIN, H().muted ? 0.0f : 1.0f);
}

void MarkStartStage(const char* stage) {
    sr_mark(stage);
}

float SoundGain() {
    if (!eng::Audio::HasDevice()) return -1.0f;
    ALfloat gain = 1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

}  // namespace sudsrun

extern "C" {

EMSCRIPTEN_KEEPALIVE void sudsrun_pause() {
    eng::Pause::Set(true);
}

EMSCRIPTEN_KEEPALIVE void sudsrun_resume() {
    eng::Pause::Set(false);
}

EMSCRIPTEN_KEEPALIVE void sudsrun_mute(int muted) {
    // Stored first because ApplyHostMute reads it: 2 gives gain 0, 0 gives gain 1.
    sudsrun::H().muted = muted != 0;
    sudsrun::ApplyHostMute();
}

}  // extern "C"
