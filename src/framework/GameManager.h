#pragma once
// Generic game-state base: the state of the running level, the reactions to
// winning and losing that every level shares, and pointer/angle helpers.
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
    // Keeps an angle between two limits on the circle; result in [0, 360].
    static float ClampAngle(float angle, float min, float max);
    // "$" money text with T/B/M/K suffixes in the given format ("F0", "F1", "F2").
    static std::string ReturnMoneyText(float Money, const std::string& format);
    static std::string ReturnMoneyText(float Money);
};

template <class T>
class GameManager : public Singleton<T>, public GameManagerBase {
public:
    STATE state = STATE::Pause;

    virtual void Start() {}
    virtual void Update() {}
    virtual void Perfect() {}
    virtual void Win();
    virtual void Lose();

    void OnStart() override { Start(); }
    void OnFrame() override { Update(); }
};
