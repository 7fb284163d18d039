#pragma once
// Pausing the game. A shell calls Pause::Set(true) when its window loses focus, is
// minimised or hidden (and may call Pause::Set(false) when it is shown again); the
// UI's pause panel and the Escape / back key go through the same calls.
// While paused every Engine::Tick samples input and nothing else: no game time
// passes and no frame of the game is stepped, but the UI's buttons still work.
// A change takes effect from the next tick. The pause is not the time scale,
// which belongs to the game.
#include <functional>
#include <nlohmann/json.hpp>

namespace eng {

class Pause {
  public:
    // Pauses or resumes; listeners hear of a change (not of a repeat).
    static void Set(bool paused);
    static void Toggle() { Set(!IsPaused()); }
    static bool IsPaused();
    // Escape (or a phone's back key) pauses, and resumes from the pause; the
    // engine calls it each tick right after sampling input.
    static void ReadKeys();

    // Called with the new state after every change (the pause panel shows itself).
    // Returns an id for RemoveListener.
    static int AddListener(std::function<void(bool paused)> listener);
    static void RemoveListener(int id);

    // {"paused": bool}
    static nlohmann::json DumpJson();
    // Adds its part of the state dump; RegisterPlatformComponents calls it.
    static void Install();
};

}  // namespace eng
