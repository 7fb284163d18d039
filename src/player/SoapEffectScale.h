#pragma once
// Multiplies a soap effect's first burst count or its emission rate by a factor
// in place: the finish run-out and the dirt drain fade the stack's effects so.
#include "platform/media/ParticleSystem.h"

namespace soap_effects {

inline void ScaleBurst(eng::ParticleSystem* particle, float factor) {
    if (!particle || particle->emission.bursts.empty()) return;
    eng::MinMaxCurve& count = particle->emission.bursts[0].count;
    count.SetConstant(count.AsConstant() * factor);
}

inline void ScaleRate(eng::ParticleSystem* particle, float factor) {
    if (!particle) return;
    eng::MinMaxCurve& rate = particle->emission.rateOverTime;
    rate.SetConstant(rate.AsConstant() * factor);
}

}  // namespace soap_effects
