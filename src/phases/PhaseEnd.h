#pragma once
// The foot of a second-phase wall (the object tagged "PhaseEnd", armed by its
// wall): a player on the wall that reaches it goes back to the track.
#include "platform/core/Component.h"
#include "track/I_Interactable.h"

class PhaseEnd : public eng::Component, public I_Interactable {
  public:
    void Interact(PlayerController* player) override;
};
