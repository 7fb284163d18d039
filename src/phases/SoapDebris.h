#pragma once
// The soap the finish bucket tips out (the object tagged "SoapDebris"): running
// into it regrows the player's stack for the run-out.
#include "platform/core/Component.h"
#include "track/I_Interactable.h"

class SoapDebris : public eng::Component, public I_Interactable {
  public:
    void Interact(PlayerController* player) override;
};
