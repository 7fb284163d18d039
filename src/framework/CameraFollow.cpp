/*
 * Closes the gap to the target by a fixed share per physics step and does nothing without a
 * target.
 */
#include "framework/CameraFollow.h"

#include <algorithm>

#include "platform/assets/Registry.h"

void CameraFollow::Describe(eng::Fields<CameraFollow>& f) {
    f.Add("target", &CameraFollow::target).Add("smoothedSpeed", &CameraFollow::smoothedSpeed);
}

void CameraFollow::OnFixedStep() {
    eng::GameObject* goal = target.Get();
    if (!goal) return;
    const float t = std::clamp(smoothedSpeed, 0.0f, 1.0f);
    const glm::vec3 p = transform().position();
    const glm::vec3 q = goal->transform().position();
    // With 8 units left and the default 0.125, this step covers 1.
    transform().SetPosition(p + (q - p) * t);
}
