#pragma once
// A patch of ground on the track: soap of one kind that the squeegee collects,
// or dirt that it cleans. Carries a sign naming its kind; the editor command
// "Set Ground" prepares its look, bubbles and collider while the level is edited.
#include <vector>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "track/I_Interactable.h"
#include "track/SoapGroundType.h"

class SoapGround : public eng::Component, public I_Interactable {
  public:
    SoapGroundType Type = SoapGroundType::Null;

    bool _sign = false;  // whether the sign shows (applied by Set Ground only)
    eng::Ref<eng::ParticleSystem> _bubblesParticle;
    eng::Ref<eng::GameObject> _signObject;
    eng::Ref<eng::Text> _signText;
    eng::Ref<eng::Image> _moneyIcon;
    eng::MaterialPtr _dirtMaterial;
    std::vector<eng::MaterialPtr> _soapGroundMaterials;  // 0: Size, 1: Strength
    std::vector<eng::MaterialPtr> _signMaterials;        // 0: Size, 1: Strength, 2: Dirt
    std::vector<eng::Ref<eng::GameObject>> _signPieces;

    // Set once the player's soap amount was recorded on entering this dirt.
    bool SoapAmountCalculated = false;

    void OnStart() override;
    // The player's touch: on dirt, the player measures its stack (once per patch).
    void Interact(PlayerController* player) override;
    // Editor command "Set Ground".
    void SetGround();

    static void Describe(eng::Fields<SoapGround>& f);

  private:
    void SetSignMaterial(int index);
};
