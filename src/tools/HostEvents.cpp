#include "tools/HostEvents.h"

#include "framework/DailyRun.h"
#include "framework/EX_GameManager.h"
#include "framework/SharedRun.h"
#include "platform/core/Engine.h"
#include "platform/services/Pause.h"

namespace sudsrun {

namespace {

// What was won, named as the designers' events name it: a level by link by its
// link and name, the daily level by its date and difficulty (each is played in
// place of the stored level, whose number it would otherwise carry), any other
// by the number the player sees.
nlohmann::json WonDetail(const LevelWon& e) {
    if (SharedRun::Active()) return {{"link", SharedRun::Id()}, {"name", SharedRun::Name()}};
    if (DailyRun::Active())
        return {{"date", DailyRun::Date()}, {"difficulty", DailyRun::Difficulty()}};
    return {{"level", e.level}};
}

}  // namespace

HostEvents::HostEvents(Sink sink) : sink_(std::move(sink)) {
    won_ = GameEvents::Listen<LevelWon>([this](const LevelWon& e) {
        SetPlaying(false);
        sink_("levelcomplete", WonDetail(e));
        sink_("happy", nlohmann::json::object());
    });
    refused_ = GameEvents::Listen<LinkRefused>([this](const LinkRefused& e) {
        sink_("linkrefused", {{"why", e.why}});
    });
}

void HostEvents::Step() {
    // Found, never made: a step between scene loads must not create a manager.
    const auto* gm = eng::Engine::Get().FindFirstActive<EX_GameManager>();
    SetPlaying(gm && gm->state == STATE::Play && !eng::Pause::IsPaused());
}

void HostEvents::SetPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    sink_(playing ? "gameplaystart" : "gameplaystop", nlohmann::json::object());
}

}  // namespace sudsrun
