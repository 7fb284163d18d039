// Cleaning a dirt patch: each frame on dirt spends soap (a full column lasts
// 5 s), shrinks the stack against the snapshot taken on entering the patch,
// fades the soap effects and earns money; without soap the dirt takes no paint
// and the need-soap hint shows.
#include "framework/EX_GameManager.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"
#include "player/PlayerController.h"
#include "player/SoapEffectScale.h"

float PlayerController::DirtRatio() const {
    // No soap at the snapshot means the stack counts as spent: 0, never a
    // division by zero (the player's soap amount is 0 whenever column 0 is
    // empty, so only column 1 may hold soap then).
    return dirt_.Ratio(CalculateSoapAmount());
}

void PlayerController::ClearDirt(eng::PaintableTexture* ground) {
    EX_GameManager* gm = EX_GameManager::Instance();
    ground_.EnterDirt();

    bool empty = true;
    for (const Soaps& soap : _soaps)
        if (soap.SoapAmount > 0.0f) empty = false;
    stack_.SetNeedsSoap(empty);

    if (stack_.NeedsSoap()) {
        NeedSoap();
        eng::Haptics::Play(eng::HapticPreset::MediumImpact);
        if (ground && ground->enabled()) ground->SetEnabled(false);
        gm->LerpParticleRate(_dirtParticle, 0.0f, 1.0f);
        return;
    }

    if (ground && !ground->enabled()) ground->SetEnabled(true);
    eng::Haptics::Play(eng::HapticPreset::SoftImpact);
    const glm::vec3 p = transform().position();
    StartSparkleRoutine({p.x, 0.65f, p.z}, glm::vec3(0.0f), 0.2f);
    StartMoneyRoutine({p.x, 2.0f, p.z + 3.0f}, glm::vec3(0.0f), 0.75f, true);

    const float dt = eng::Time::deltaTime();
    for (Soaps& soap : _soaps)
        if (soap.SoapAmount > 0.0f) soap.SoapAmount -= dt / 5.0f;

    const float ratio = DirtRatio();
    for (Soaps& soap : _soaps) {
        soap_effects::ScaleBurst(soap.BubblesParticles[1].Get(), ratio);
        soap_effects::ScaleBurst(soap.BubblesParticles[2].Get(), ratio);
        soap_effects::ScaleBurst(soap.BubblesParticles[0].Get(), ratio);
        soap_effects::ScaleRate(soap.SoapParticles[0].Get(), ratio);
        soap_effects::ScaleRate(soap.SoapParticles[1].Get(), ratio);
    }
    ShrinkStackOnDirt(ratio);

    if (_dirtParticle && !_dirtParticle->gameObject().activeSelf())
        _dirtParticle->gameObject().SetActive(true);
    gm->LerpParticleRate(_dirtParticle, 0.0f, dt / 5.0f);
}

void PlayerController::ShrinkStackOnDirt(float ratio) {
    Soaps& c0 = _soaps[0];
    Soaps& c1 = _soaps[1];
    auto setSides = [](Soaps& soap, const glm::vec3& scale) {
        for (auto& side : soap.SideSoaps)
            if (side) side->transform().localScale = scale;
    };
    auto scaleX = [](const eng::Ref<eng::GameObject>& go) { return go->transform().localScale.x; };

    if (scaleX(c1.SideSoaps[0]) > 0.1f) {
        setSides(c1, ratio * dirt_.SideSize(1));
    } else if (scaleX(c1.MidSoap) > 0.1f) {
        c1.MidSoap->transform().localScale = ratio * dirt_.MidSize(1);
        setSides(c1, glm::vec3(0.0f));
    } else if (scaleX(c0.SideSoaps[0]) > 0.1f) {
        c1.MidSoap->transform().localScale = glm::vec3(0.0f);
        c1.SoapType = SoapGroundType::Null;
        setSides(c0, ratio * dirt_.SideSize(0));
    } else if (scaleX(c0.MidSoap) > 0.1f) {
        c0.MidSoap->transform().localScale = ratio * dirt_.MidSize(0);
        setSides(c0, glm::vec3(0.0f));
    } else {
        c0.MidSoap->transform().localScale = glm::vec3(0.0f);
        c0.SoapType = SoapGroundType::Null;
        for (Soaps& soap : _soaps) soap.SoapAmount = 0.0f;
    }
}
