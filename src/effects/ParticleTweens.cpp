/*
 * Changes particle emission in two ways: gradually through tweens, or by one step at the moment of
 * the call. The tweens keep their current value in shared state owned by their callbacks and copy
 * it to the particle system on each update. Spawn stands apart and creates short-lived copies of
 * effect templates.
 */
#include "effects/ParticleTweens.h"

#include <algorithm>
#include <memory>

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace ParticleTweens {

void DoRate(eng::Ref<eng::ParticleSystem> particle, float endValue, float time,
            const std::string& id) {
    // Comes before the null test, so a running tween under this id stops even when the particle
    // system is gone.
    eng::Tweens::Kill(eng::TweenId(id));
    eng::ParticleSystem* ps = particle.Get();
    if (!ps) return;
    // The start value is the rate at the call, even though the tween starts later.
    auto value = std::make_shared<float>(ps->emission.rateOverTime.AsConstant());
    eng::Tweens::To<float>(
        ps, [value] { return *value; },
        [value, particle](float v) {
            *value = v;
            // The reference is resolved again on each update because the particle system may be
            // destroyed while the tween runs.
            if (eng::ParticleSystem* p = particle.Get()) p->emission.rateOverTime.SetConstant(v);
        },
        endValue, time)
        .SetId(eng::TweenId(id));
}

void DoBurst(eng::Ref<eng::ParticleSystem> particle, float endValue, float time,
             const std::string& id) {
    eng::Tweens::Kill(eng::TweenId(id));
    eng::ParticleSystem* ps = particle.Get();
    if (!ps) return;
    struct State {
        float value;
        eng::ParticleBurst burst;
    };
    auto state = std::make_shared<State>();
    state->burst = ps->GetBurst(0);
    state->value = state->burst.count.AsConstant();
    eng::Tweens::To<float>(
        ps, [state] { return state->value; },
        [state, particle](float v) {
            state->value = v;
            state->burst.count.SetConstant(v);
            // Writes the whole burst back, so changes made to burst 0 by other code during the
            // tween are overwritten.
            if (eng::ParticleSystem* p = particle.Get()) p->SetBurst(0, state->burst);
        },
        endValue, time)
        .SetId(eng::TweenId(id));
}

void LerpRate(eng::ParticleSystem* particle, float endValue, float time) {
    if (!particle) return;
    eng::MinMaxCurve& rate = particle->emission.rateOverTime;
    const float c = rate.AsConstant();
    // Here time is a share, not seconds: from 10 towards 30 with 0.25 the rate becomes 15.
    rate.SetConstant(c + std::clamp(time, 0.0f, 1.0f) * (endValue - c));
}

void LerpBurst(eng::ParticleSystem* particle, float endValue, float time) {
    if (!particle) return;
    if (particle->emission.bursts.empty()) {
        eng::Log::Error("particle effect \"" + particle->gameObject().name + "\" has no burst");
        return;
    }
    // In place: copying the burst out and back could allocate for curve counts.
    eng::MinMaxCurve& count = particle->emission.bursts[0].count;
    const float c = count.AsConstant();
    count.SetConstant(c + std::clamp(time, 0.0f, 1.0f) * (endValue - c));
}

eng::GameObject* Spawn(const eng::TemplateRef& particle, const glm::vec3& position) {
    eng::Engine& engine = eng::Engine::Get();
    // Placed before its creation hooks run: an effect that plays on creation starts there.
    engine.BeginCreate();
    eng::GameObject* copy = eng::Instantiate(particle);
    if (copy) copy->transform().SetPosition(position);
    // Runs even when no copy was made, so that each BeginCreate has its EndCreate.
    engine.EndCreate();
    if (copy) engine.Destroy(copy, 2.0f);
    return copy;
}

}  // namespace ParticleTweens
