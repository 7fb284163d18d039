#pragma once
// One of the player's chained routines (the money ticks, the sparkles): at most
// one link runs; each link forgets its handle before it starts the next, and
// leaving the ground or the wall stops the chain.
#include "platform/core/Component.h"

class RoutineSlot {
  public:
    bool Running() const { return bool(handle_); }
    // The link just started on `owner`.
    void Keep(eng::RoutineHandle handle) { handle_ = handle; }
    // The link is ending: the next may start.
    void Forget() { handle_ = {}; }
    // Stops the chain where it runs.
    void Stop(eng::Component& owner) {
        if (handle_) owner.StopRoutine(handle_);
        handle_ = {};
    }

  private:
    eng::RoutineHandle handle_;
};
