#pragma once
// What a page that embeds the game hears of it: "gameplaystart" when a run is
// being played (started or resumed), "gameplaystop" when it stops being played
// (paused, won, lost), then on a win "levelcomplete" naming what was won (the
// level number the player sees; a daily level's date and difficulty; a shared
// level's link and name) and "happy". Step compares the run with the last step (the web
// shell calls it after every frame and after every pause or resume); the win
// is heard from the game's LevelWon as it happens. A level link that cannot be
// played raises "linkrefused" with why, for the page to show.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/GameEvents.h"

namespace sudsrun {

class HostEvents {
  public:
    using Sink = std::function<void(const std::string& name, const nlohmann::json& detail)>;

    explicit HostEvents(Sink sink);
    HostEvents(const HostEvents&) = delete;  // its listener holds `this`
    HostEvents& operator=(const HostEvents&) = delete;
    void Step();

  private:
    void SetPlaying(bool playing);

    Sink sink_;
    bool playing_ = false;
    GameEvents::Subscription won_;
    GameEvents::Subscription refused_;
};

}  // namespace sudsrun
