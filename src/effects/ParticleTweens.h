#pragma once
// Animated and one-step changes of a particle effect's emission rate over time
// and of its first burst's count. Animated changes run under a tween id: a new
// one under the same id stops the running one where it stands. Every write
// leaves the value a constant, whatever curve or range it was before.
#include <glm/glm.hpp>
#include <string>

#include "platform/assets/TemplateRef.h"
#include "platform/core/Ref.h"
#include "platform/media/ParticleSystem.h"

namespace ParticleTweens {

// Tweens the emission rate from its current value to endValue over `time` seconds (out-quad).
void DoRate(eng::Ref<eng::ParticleSystem> particle, float endValue, float time,
            const std::string& id);
// Tweens burst 0's count; the burst's other settings stay as they are at the call.
void DoBurst(eng::Ref<eng::ParticleSystem> particle, float endValue, float time,
             const std::string& id);
// Moves the rate clamp(time, 0, 1) of the way to endValue at once. Allocates nothing.
void LerpRate(eng::ParticleSystem* particle, float endValue, float time);
// Moves burst 0's count clamp(time, 0, 1) of the way to endValue at once. Allocates nothing.
void LerpBurst(eng::ParticleSystem* particle, float endValue, float time);
// A copy of an effect template at a world position (the template's own
// rotation), destroyed 2 s of game time later. Returns the copy.
eng::GameObject* Spawn(const eng::TemplateRef& particle, const glm::vec3& position);

}  // namespace ParticleTweens
