#pragma once
// Moves the camera a share of the remaining way to its target every physics
// step; the target is the very point where the camera should be.
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class CameraFollow : public eng::Component {
  public:
    static void Describe(eng::Fields<CameraFollow>& f);

    // What the camera follows (set in the scene).
    eng::Ref<eng::GameObject> target;
    // Share of the remaining distance covered per physics step, used within 0..1.
    float smoothedSpeed = 0.125f;

    void OnFixedStep() override;
};
