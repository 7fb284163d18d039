#pragma once
// The page that embeds the game (a portal's frame, a wrapper app): the game
// raises DOM events on window ("sudsrun:NAME", with a detail object), and the
// page's window.sudsrun.pause(), resume() and mute(bool) reach the exported
// sudsrun_pause, sudsrun_resume and sudsrun_mute (web build only).
#include <functional>
#include <string>

namespace sudsrun {

// Dispatches "sudsrun:<name>" on window with `detailJson` (an object's JSON) as
// the event's detail.
void RaiseHostEvent(const std::string& name, const std::string& detailJson);

// What decides the events: called after every frame the shell runs and after
// every pause or resume, whoever asked for it.
void SetHostObserver(std::function<void()> observer);
void NotifyHost();

// The page's mute on the sound device once it is open: every sound silent,
// the player's own sound setting untouched.
void ApplyHostMute();
// The sound device's master gain as it is set now (-1 before the device is open).
float SoundGain();

// A performance mark "sudsrun:<stage>" on the page's timeline, so the start-up's
// stages (main, renderer, started, first-frame) can be read beside the page's own.
void MarkStartStage(const char* stage);

}  // namespace sudsrun
