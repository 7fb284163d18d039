#include "tools/HostEvents.h"

#include "framework/EX_GameManager.h"
#include "framework/EX_LevelManager.h"
#include "framework/StoredNumbers.h"
#include "platform/core/Engine.h"
#include "platform/services/Pause.h"

namespace sudsrun {

void HostEvents::Step() {
    const eng::Engine& engine = eng::Engine::Get();
    if (engine.SceneLoadCount() != sceneLoad_) {
        sceneLoad_ = engine.SceneLoadCount();
        won_ = false;
    }
    // Found, never made: a step between scene loads must not create a manager.
    const auto* gm = engine.FindFirstActive<EX_GameManager>();
    const STATE state = gm ? gm->state : STATE::Pause;
    const bool playing = state == STATE::Play && !eng::Pause::IsPaused();
    if (playing != playing_) {
        playing_ = playing;
        sink_(playing ? "gameplaystart" : "gameplaystop", nlohmann::json::object());
    }
    if (state == STATE::Win && !won_) {
        won_ = true;
        const auto* levels = engine.FindFirstActive<EX_LevelManager>();
        const int shown = levels ? StoredNumbers::Add(levels->currentLevelNumber, 1) : 0;
        sink_("levelcomplete", {{"level", shown}});
        sink_("happy", nlohmann::json::object());
    }
}

}  // namespace sudsrun
