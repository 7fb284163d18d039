#pragma once
// A moving trap: after a start delay it runs its steps (Phase records) in list
// order and loops back to the first, until a step of mode `explode` stops it.
// Every wait is an animation bound to the trap object, so it ends with it.
#include <vector>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "track/Phase.h"

class Traps : public eng::Component {
  public:
    std::vector<Phase> Phases;
    float startDelay = 0.0f;  // seconds before the first step

    void OnStart() override;
    // Runs the next step (wrapping to the first after the last).
    void PhaseController();
    void RunPhase(const Phase& phase);

    int PhaseCount() const { return phaseCount; }

    static void Describe(eng::Fields<Traps>& f);

  private:
    void PauseThenNext(float delay);

    int phaseCount = 0;  // index of the next step
};
