#pragma once
// Playing levels from the command line: the bot (or the no-steer baseline)
// plays the stored level, or a range of levels through the next-level button,
// and one JSON line per level played reports how it went.
#include <functional>
#include <optional>
#include <string>

#include "platform/media/ParticleSystem.h"
#include "tools/AutoplayBot.h"
#include "tools/Options.h"

namespace sudsrun {

// How one level went, read from the game when it was won or ran out of time.
struct LevelResult {
    int level = 0;  // the level number played (from 0)
    bool won = false;
    double seconds = 0.0;  // game seconds from the level's scene load to its win
    long frames = 0;       // frames over the same span
    float earned = 0.0f;   // LevelEarnedMoney before banking
    float banked = 0.0f;   // what banking added to the balance
    float money = 0.0f;    // the stored balance after banking
    float size = 0.0f;
    float strength = 0.0f;
    int tier = 0;
    float income = 1.0f;  // the stored income factor after banking
    int bought = 0;       // upgrades the bot bought before this level
};

// {"level": N, "result": "win", ...} on one line, without the line break.
std::string LevelResultJson(const LevelResult& r);

// Watches the running game for the end of a level and drives the bot. It ticks
// the engine itself and nothing draws meanwhile: effects count no particles.
class LevelPlayer {
  public:
    LevelPlayer(AutoplayBot::Mode mode, float frameSeconds, double maxSeconds);
    // Plays on from the level that is loaded until it is won (and banked) or
    // times out; with goOn the bot then presses the next-level button.
    LevelResult PlayOne(bool goOn);
    AutoplayBot& Bot() { return bot_; }

  private:
    eng::ParticleSystem::Unseen unseen_;
    AutoplayBot bot_;
    float dt_;
    double maxSeconds_;
};

// --autoplay / --no-steer: plays and prints; 0 if every level was won.
int RunAutoplay(const Options& o);

}  // namespace sudsrun
