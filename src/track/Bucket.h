#pragma once
// A roadside bucket: the player's whole stack is poured into it; one second
// later it feeds every waiting wall (and through them the finish), swings
// aside, tips over and spills its soap down the track as a soap piece.
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "track/I_Interactable.h"

class Bucket : public eng::Component, public I_Interactable {
  public:
    float _fillRate = 0.0f;  // liquid-level units; 1 is the container's full height; never clamped
    eng::TemplateRef _soapPiece;
    eng::Ref<eng::LiquidVolume> _soap;
    eng::Ref<eng::Text> _fillRateText;  // its parent is the label's panel
    eng::Ref<eng::ParticleSystem> _foamParticle;
    eng::Ref<eng::ParticleSystem> _bubblesParticle;
    eng::Ref<eng::ParticleSystem> _spillParticle;

    void OnStart() override;
    // Animates the liquid (and label, foam) to `_fillRate` over 1 s under "Fill".
    void SetFillRate();
    void Fill(float value, const glm::vec4& color);
    void SetLiquidColor(const glm::vec4& col);
    void Interact(PlayerController* player) override;
    // 1 s after the fill: credit the walls, swing aside, tip and spill.
    void Collect();

    // The label text for a liquid level: 0.37 reads "37 磅".
    static std::string FillText(float level);
    // The whole number of that text: 0.37 gives "37".
    static std::string FillDigits(float level);

    static void Describe(eng::Fields<Bucket>& f);

  private:
    void Spill();
};
