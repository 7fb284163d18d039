/*
 * Builds the level and colour tweens for a liquid and returns each one, so that callers can chain
 * onto it. The setters hold a Ref to the liquid and test it at each step, as it may disappear
 * before the tween ends.
 */
#include "track/LiquidTweens.h"

#include <memory>

#include "platform/media/Material.h"
#include "platform/media/Shader.h"
#include "platform/tween/Tweens.h"

namespace LiquidTweens {

eng::Tween Rise(eng::LiquidVolume& liquid, eng::Ref<eng::ParticleSystem> foam, float level,
                float foamBase, float seconds, const std::string& id) {
    // Read once, so the rise starts from the level at the time of the call.
    const float from = liquid.level();
    eng::Ref<eng::LiquidVolume> soap = &liquid;
    return eng::Tweens::To<float>(
               &liquid, [from] { return from; },
               [soap, foam, foamBase](float v) {
                   if (soap) soap->SetLevel(v);
                   if (foam) foam->transform().localPosition = {0.0f, v * 0.09f + foamBase, 0.0f};
               },
               level, seconds)
        .SetId(id);
}

eng::Tween TurnColor(eng::LiquidVolume& liquid, const glm::vec4& color, float seconds) {
    // Both lambdas share ownership, which keeps the material alive as long as the tween needs it.
    // It is given the liquid's present colour first, so the turn starts there without a jump.
    auto material = std::make_shared<eng::Material>(eng::Shader::Find("Toon/Hybrid"));
    material->SetColor(liquid.liquidColor());
    eng::Ref<eng::LiquidVolume> soap = &liquid;
    return eng::Tweens::To<glm::vec4>(
        &liquid, [material] { return material->color(); },
        [material, soap](glm::vec4 c) {
            material->SetColor(c);
            if (soap) soap->SetLiquidColor(material->color());
        },
        color, seconds);
}

eng::Tween Drain(eng::LiquidVolume& liquid, float seconds) {
    eng::Ref<eng::LiquidVolume> soap = &liquid;
    return eng::Tweens::To<float>(
        &liquid, [soap] { return soap ? soap->level() : 0.0f; },
        [soap](float v) {
            if (soap) soap->SetLevel(v);
        },
        0.0f, seconds);
}

}  // namespace LiquidTweens
