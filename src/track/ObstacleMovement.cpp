/*
 * Drives the position straight from game time instead of adding up steps, so the swings do not
 * drift with the frame rate; only the forward run is integrated per frame. OnStart fixes the start
 * point that the later maths measures from, Hit only raises a flag, and OnFrame applies the idle
 * part first and the hit part second, so the hit part wins where both write x.
 */
#include "track/ObstacleMovement.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ObstacleMovement::Describe(eng::Fields<ObstacleMovement>& f) {
    f.Add("hasIdleMovement", &ObstacleMovement::hasIdleMovement)
        .Add("target", &ObstacleMovement::target)
        .Add("targetTime", &ObstacleMovement::targetTime)
        .Add("hasHitMovement", &ObstacleMovement::hasHitMovement)
        .Add("movementTimeX", &ObstacleMovement::movementTimeX)
        .Add("movementSpeedZ", &ObstacleMovement::movementSpeedZ)
        .Add("movementDir", &ObstacleMovement::movementDir)
        .Add("stopAllMovementOnDistanceComplete",
             &ObstacleMovement::stopAllMovementOnDistanceComplete)
        .Add("isTaked", &ObstacleMovement::isTaked)
        .Method("Hit", &ObstacleMovement::Hit);
}

// Folds time into one period and measures the distance from its middle. With a leg of 2 s and time
// 5, the period is 4, r is 1 and the result is 0.5; at time 6, r is 2 and the result is 1.
float ObstacleMovement::SwingRatio(float legTime, double gameTime) {
    if (!(legTime > 0.0f)) return 0.0f;  // a zero leg would divide by zero: no swing
    const double period = 2.0 * legTime;
    const double r = std::clamp(gameTime - std::floor(gameTime / period) * period, 0.0, period);
    return float(std::clamp((legTime - std::abs(r - legTime)) / legTime, 0.0, 1.0));
}

void ObstacleMovement::OnStart() {
    startPosition = transform().position();
    startTarget = startPosition + target;
}

void ObstacleMovement::Hit() {
    isHit = true;
}

void ObstacleMovement::OnFrame() {
    if (isTaked) return;
    eng::Transform& t = transform();
    const double now = eng::Engine::Get().time.time;
    if (glm::dot(target, target) >= 1e-10f && targetTime > 0.0f && hasIdleMovement) {
        // This return also skips the hit part below.
        if (isDistanceComplete && stopAllMovementOnDistanceComplete) return;
        const float p = SwingRatio(targetTime, now);
        const glm::vec3 cur = t.position();
        const float x = startPosition.x + (startTarget.x - startPosition.x) * p;
        // After a hit z belongs to the forward run; writing the idle z here would undo its
        // progress every frame.
        const float z = isHit ? cur.z : startPosition.z + (startTarget.z - startPosition.z) * p;
        t.SetPosition({x, cur.y, z});
    }
    if (isHit && hasHitMovement) {
        const float z = t.position().z;
        // Leaving the band on either side ends the run and the sideways swing, while the idle x
        // swing goes on unless stopAllMovementOnDistanceComplete is set.
        if (z > startPosition.z + movementDir.z || z < startPosition.z - movementDir.z) {
            isDistanceComplete = true;
            return;
        }
        if (movementDir.z > 0.0f)
            t.Translate(t.forward() * (movementSpeedZ * eng::Time::deltaTime()));
        if (movementDir.x > 0.0f) {
            const glm::vec3 cur = t.position();
            // movementDir.x is a world position, not an offset: from start x 1 towards 3, a ratio
            // of 0.5 gives 2.
            const float x = startPosition.x +
                            (movementDir.x - startPosition.x) * SwingRatio(movementTimeX, now);
            t.SetPosition({x, cur.y, cur.z});
        }
    }
}
