#pragma once
// Generic game-state base: the state of the running level, the reactions to
// winning and losing that every level shares, and pointer/angle helpers.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "framework/Singleton.h"

// Game state of the running level (stored as a 32-bit integer).
enum class STATE : int32_t { Play = 0, Pause = 1, Lose = 2, Win = 3 };

class GameManagerBase {
  public:
    // The pointer's position as fractions of the screen (0..1 on screen).
    static glm::vec2 GetMousePosition();
    // `_angle` - 360 above 180, else unchanged.
    static float ConvertAngle(float _angle);
    // Keeps an angle between two limits on the circle (degrees); result in [0, 360].
    static float ClampAngle(float angle, float min, float max);
    // "$" money text with T/B/M/K suffixes in the given format ("F0", "F1", "F2").
    static std::string ReturnMoneyText(float Money, const std::string& format);
    static std::string ReturnMoneyText(float Money);

  protected:
    // Stores the running level's number + 1 under "level": the next scene load
    // plays the next level.
    static void StoreNextLevelNumber();
    // What every level does at start, on a win and on a loss (see GameManager).
    static void WriteLevelLabels();
    static void WinLevel(STATE& state);
    static void LoseLevel(STATE& state);
};

template <class T>
class GameManager : public Singleton<T>, public GameManagerBase {
  public:
    using STATE = ::STATE;

    STATE state = STATE::Pause;

    // The level panels write the level number into their labels.
    virtual void Start() { WriteLevelLabels(); }
    virtual void Update() {}
    virtual void Perfect() {}
    // Confetti, next level number stored, state Win, level-complete panel (the
    // success haptic answers the game's LevelWon).
    virtual void Win() { WinLevel(state); }
    // State Lose, game-over panel (the failure haptic answers LevelLost).
    virtual void Lose() { LoseLevel(state); }

    void OnStart() override { Start(); }
    void OnFrame() override { Update(); }
};
