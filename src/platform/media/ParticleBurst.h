#pragma once
// One burst of a particle effect: `count` particles at `time` seconds into the
// effect's cycle, repeated `cycleCount` times (0: for ever) every `repeatInterval`
// seconds, each firing happening with `probability` (0..1). A value: copy it,
// change it and write it back with ParticleSystem::SetBurst.
#include "platform/assets/Registry.h"
#include "platform/media/MinMaxCurve.h"

namespace eng {

struct ParticleBurst {
    float time = 0.0f;
    MinMaxCurve count{30.0f};
    int cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1.0f;

    bool operator==(const ParticleBurst&) const = default;

    static void Describe(Fields<ParticleBurst>& f);
};

}  // namespace eng
