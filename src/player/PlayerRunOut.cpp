// The money and sparkle routines of a working squeegee (each link pays or
// sparkles, waits in real time and starts the next), and the finish run-out
// that melts the regrown stack until the level is won.
#include <cstdio>

#include "framework/EX_GameManager.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/SoapEffectScale.h"
#include "ui/EX_UIManager.h"

// Keeps a single chain of payments: while one is running, a further call is ignored along with its
// position and interval.
void PlayerController::StartMoneyRoutine(const glm::vec3& pos, const glm::vec3& rot, float time,
                                         bool parent) {
    if (money_.Running()) return;
    money_.Keep(StartRoutine(EarnMoneyCoroutine(pos, rot, time, parent)));
}

// The same single-chain rule as for the money.
void PlayerController::StartSparkleRoutine(const glm::vec3& pos, const glm::vec3& rot, float time) {
    if (sparkle_.Running()) return;
    sparkle_.Keep(StartRoutine(InstSparkleCoroutine(pos, rot, time)));
}

// One link of the chain: it pays first, waits, then starts its successor. The position, rotation
// and parent flag given by the caller hold for this link only; later ones work out their own from
// where the player is.
eng::Routine PlayerController::EarnMoneyCoroutine(glm::vec3 pos, glm::vec3 rot, float time,
                                                  bool parent) {
    EX_GameManager* gm = EX_GameManager::Instance();
    const float earned = CurrentSqueegee().MoneyEarn * gm->Income();

    if (eng::GameObject* label =
            _earnMoneyUi ? eng::Instantiate(_earnMoneyUi, pos, eng::EulerToQuat(rot)) : nullptr) {
        if (parent) {
            // Once attached, the local position set next replaces pos, so the label floats 2 units
            // above the player and travels along. Only a free label stays at pos.
            label->transform().SetParent(&transform(), true);
            label->transform().localPosition = {0.0f, 2.0f, 0.0f};
        }
        if (eng::Text* text = label->GetComponentInChildren<eng::Text>(true)) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.1f", double(earned));
            text->SetText(buffer);
            // The tween outlives this step and the label may be destroyed meanwhile, so its
            // callbacks hold references they can test and not raw pointers. The label is removed
            // when its one-second fade ends.
            eng::Ref<eng::Text> ref = text;
            eng::Ref<eng::GameObject> owner = label;
            eng::Tweens::To<float>(
                text, [ref] { return ref ? ref->alpha() : 0.0f; },
                [ref](float a) {
                    if (ref) ref->SetAlpha(a);
                },
                0.0f, 1.0f)
                .OnComplete([owner] {
                    if (owner) eng::Destroy(owner.Get());
                });
        }
    }

    // The money display shows the balance plus the level's earnings so far.
    gm->wallet().Earn(CurrentSqueegee().MoneyEarn, Wallet::Shows::BalanceAndEarnings);
    if (EX_UIManager* ui = EX_UIManager::Instance()) ui->RestartMoneyAnimations();
    eng::Haptics::Play(eng::HapticPreset::MediumImpact);

    // Real seconds, so the tripled time scale of the speed cheat does not triple the income.
    co_await eng::WaitRealSeconds(time);

    const glm::vec3 root = transform().position();
    // Must come before the next start: StartMoneyRoutine returns while money_ counts as running,
    // and the chain would end after one payment.
    money_.Forget();
    if (phase_.OnWall())
        StartMoneyRoutine({1.0f, root.y, root.z}, {0.0f, -90.0f, 0.0f}, time, false);
    else
        StartMoneyRoutine({root.x, 2.0f, root.z + 3.0f}, glm::vec3(0.0f), time, true);
}

// Unlike the money, a link waits first and then shows its patch. The patch therefore appears where
// the player was when the link began, behind a moving player, and stopping the chain during the
// wait leaves nothing behind.
eng::Routine PlayerController::InstSparkleCoroutine(glm::vec3 pos, glm::vec3 rot, float time) {
    co_await eng::WaitRealSeconds(time);

    if (eng::GameObject* patch = _sparkleAreaParticle ? eng::Instantiate(_sparkleAreaParticle, pos,
                                                                         eng::EulerToQuat(rot))
                                                      : nullptr) {
        if (auto* effect = patch->GetComponentInChildren<eng::ParticleSystem>(true))
            effect->shape.scale = {CurrentSqueegee().FoamParticleScale, 0.25f, 0.25f};
        eng::Engine::Get().Destroy(patch, 5.0f);
    }

    const glm::vec3 root = transform().position();
    // As with the money, the handle is let go first or the next start would be refused.
    sparkle_.Forget();
    if (phase_.OnWall())
        StartSparkleRoutine({0.5f, root.y, root.z}, {0.0f, 90.0f, 0.0f}, time);
    else
        StartSparkleRoutine({root.x, 0.65f, root.z}, glm::vec3(0.0f), time);
}

void PlayerController::ClearFinish() {
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!gm || gm->state != STATE::Play) return;
    // The debris contact comes in a physics step and the regrow animation takes
    // its first step after this frame's hooks: a player arriving with an empty
    // stack would otherwise end the level before the run-out began.
    if (eng::Time::frameCount() == phase_.RunOutFrame()) return;
    // The ratio is worked out once per frame and multiplied into every part of both columns, so
    // they shrink in proportion. A scale of 0.8 with a ratio of 0.5 becomes 0.4.
    runOut_.Melt(eng::Time::deltaTime() / 3.0f);
    const float r = runOut_.Ratio();
    for (Soaps& soap : _soaps) {
        eng::Transform& mid = soap.MidSoap->transform();
        mid.localScale *= r;
        for (auto& side : soap.SideSoaps)
            if (side) side->transform().localScale *= r;
        soap_effects::ScaleBurst(soap.BubblesParticles[1].Get(), r);
        soap_effects::ScaleBurst(soap.BubblesParticles[2].Get(), r);
        soap_effects::ScaleBurst(soap.BubblesParticles[0].Get(), r);
        soap_effects::ScaleRate(soap.SoapParticles[0].Get(), r);
        soap_effects::ScaleRate(soap.SoapParticles[1].Get(), r);
        // Multiplying alone might never reach zero, so 0.01 counts as melted. The first column to
        // get there ends the level, and the return keeps the second one from finishing it again in
        // the same frame.
        if (mid.localScale.x <= 0.01f) {
            FinishGame();
            gm->Win();
            return;
        }
    }
}
