#include "track/Traps.h"

#include "platform/assets/Registry.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

void Traps::Describe(eng::Fields<Traps>& f) {
    f.Add("Phases", &Traps::Phases).Add("startDelay", &Traps::startDelay);
}

void Traps::OnStart() {
    eng::Transform& t = transform();
    eng::Ref<Traps> self = this;
    // The start delay: the scale animated to itself, so the wait dies with the trap.
    eng::Tweens::Scale(t, t.localScale, startDelay).OnComplete([self] {
        if (self && !self->Phases.empty()) self->PhaseController();
    });
}

void Traps::PhaseController() {
    if (phaseCount == int(Phases.size())) phaseCount = 0;
    // A copy: the step's completion may run after the list was edited.
    const Phase phase = Phases[phaseCount];
    RunPhase(phase);
    ++phaseCount;
}

void Traps::PauseThenNext(float delay) {
    eng::Transform& t = transform();
    eng::Ref<Traps> self = this;
    eng::Tweens::MoveAxis(t, 0, t.position().x, delay).OnComplete([self] {
        if (self) self->PhaseController();
    });
}

void Traps::RunPhase(const Phase& phase) {
    eng::Transform& t = transform();
    eng::Ref<Traps> self = this;
    const float delay = phase.delay;
    auto next = [self, delay] {
        if (self) self->PauseThenNext(delay);
    };
    switch (phase.mode) {
        case mode::rotate:
            eng::Tweens::Rotate(t, phase.vector, phase.time, eng::RotateMode::WorldAxisAdd)
                .SetEase(phase.easeType)
                .OnComplete(next);
            break;
        case mode::move:
            eng::Tweens::Move(t, t.position() + phase.vector, phase.time, false)
                .SetEase(phase.easeType)
                .OnComplete(next);
            break;
        default:
            break;  // explode: no motion and no completion, so the script stops here
    }
}
