#include "tools/HostEvents.h"

#include "framework/EX_GameManager.h"
#include "platform/core/Engine.h"
#include "platform/services/Pause.h"

namespace sudsrun {

HostEvents::HostEvents(Sink sink) : sink_(std::move(sink)) {
    won_ = GameEvents::Listen<LevelWon>([this](const LevelWon& e) {
        SetPlaying(false);
        sink_("levelcomplete", {{"level", e.level}});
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
