#pragma once
// The liquid animations that roadside buckets, wall buckets and the finish bucket
// share: rising to a new level with the foam riding on top, turning to a colour,
// and draining away.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Ref.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/ParticleSystem.h"
#include "platform/tween/Tween.h"

namespace LiquidTweens {

// From the level it has now to `level` over `seconds`; the foam effect's local
// height follows the surface (level x 0.09 + foamBase). Runs under `id`.
eng::Tween Rise(eng::LiquidVolume& liquid, eng::Ref<eng::ParticleSystem> foam, float level,
                float foamBase, float seconds, const std::string& id);

// The liquid colour turns to `color` over `seconds`, through a toon material of
// its own that carries the animated value.
eng::Tween TurnColor(eng::LiquidVolume& liquid, const glm::vec4& color, float seconds);

// The level falls to 0 over `seconds`.
eng::Tween Drain(eng::LiquidVolume& liquid, float seconds);

}  // namespace LiquidTweens
