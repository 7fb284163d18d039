#pragma once
// Marks a scene object as an obstacle: the player's touch knocks it back and
// knocks soap off; the third knock-back sinks the obstacle (player side).
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "track/I_Interactable.h"

class Obstacle : public eng::Component, public I_Interactable {
  public:
    void Interact(PlayerController* player) override;
};
