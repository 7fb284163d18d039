#pragma once
// The start of a level: a transparent button over the track area, beneath the
// shop and the other controls. The first press that lands on it (not on a
// control above it) presses its button at once, which the scene binds to
// EX_GameManager.GameStart, and the control hides for the rest of the level.
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"

class StartControl : public eng::Component {
  public:
    void OnCreate() override;
    // Presses on pointer down rather than on release, so that the press that
    // starts the run is also the first drag of the steering.
    void OnFrame() override;
};
