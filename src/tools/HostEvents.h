#pragma once
// What a page that embeds the game hears of it: "gameplaystart" when a run is
// being played (started or resumed), "gameplaystop" when it stops being
// played (paused, won, lost), then on a win "levelcomplete" with the level
// number the player sees and "happy". Step compares the game with the last step;
// the web shell calls it after every frame and after every pause or resume.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace sudsrun {

class HostEvents {
  public:
    using Sink = std::function<void(const std::string& name, const nlohmann::json& detail)>;

    explicit HostEvents(Sink sink) : sink_(std::move(sink)) {}
    void Step();

  private:
    Sink sink_;
    bool playing_ = false;
    bool won_ = false;    // the level on the screen has been won
    int sceneLoad_ = -1;  // the scene load that level belongs to
};

}  // namespace sudsrun
