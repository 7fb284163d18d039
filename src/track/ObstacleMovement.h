#pragma once
// Moves an obstacle: an idle back-and-forth towards `target` while it waits,
// in step with the game clock, and after Hit() an optional forward run inside
// a z band with a sideways swing to a fixed world x.
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"

class ObstacleMovement : public eng::Component {
  public:
    bool isHit = false;
    bool hasIdleMovement = false;
    glm::vec3 target{0.0f};       // far end of the idle movement, from the start position
    glm::vec3 startTarget{0.0f};  // start position + target, set at start
    float targetTime = 0.0f;      // seconds of one idle leg
    bool hasHitMovement = false;
    float movementTimeX = 0.0f;   // seconds of one leg of the swing after a hit
    float movementSpeedZ = 0.0f;  // forward speed after a hit, units per second
    // x: world x the swing after a hit goes to (only if > 0); z: half-width of the
    // z band of the hit movement around the start z (forward run only if > 0).
    glm::vec3 movementDir{0.0f};
    bool stopAllMovementOnDistanceComplete = false;
    bool isDistanceComplete = false;
    glm::vec3 startPosition{0.0f};
    bool isTaked = false;  // while set, nothing moves

    void OnStart() override;
    void OnFrame() override;
    // Marks the obstacle as hit (bound to the player's contact in the assets).
    void Hit();

    // 0 -> 1 in `legTime` seconds of game time, back to 0 in the next, repeating.
    static float SwingRatio(float legTime, double gameTime);

    static void Describe(eng::Fields<ObstacleMovement>& f);
};
