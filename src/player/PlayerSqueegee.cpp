// Squeegee tiers, size (which gathers experience towards the next tier) and
// strength, their floating labels, and the restore from the store at creation.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "effects/CalmMotion.h"
#include "framework/EX_GameManager.h"
#include "framework/GameEvents.h"
#include "framework/StoreKeys.h"
#include "framework/StoredNumbers.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Animation.h"
#include "platform/media/PaintSphere.h"
#include "platform/services/StorePrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "ui/EX_UIManager.h"

namespace {
// The player's size animations and the shop's punch, stopped and found by these.
const char* const kSizeTweenId = "PlayerSize";
const char* const kSizePunchTweenId = "PlayerSizePunch";
}  // namespace

void PlayerController::RestoreSqueegee() {
    // Sizes and strengths no shop can reach would make a level unplayable.
    const float s = StoredNumbers::Read(StoreKeys::kSize, 1.0f, 0.01f, 10.0f);
    transform().localScale = glm::vec3(s);
    _sizeTarget = s;
    _carvingStrength = StoredNumbers::Read(StoreKeys::kStrength, 1.0f, 0.0f, 1000.0f);
    const int stored = eng::Prefs::GetInt(StoreKeys::kCurrentSqueegee, 0);
    if (_squeegees.empty()) {
        eng::Log::Warning("PlayerController: no squeegee tiers; the tier is left unset");
        return;
    }
    const int last = int(_squeegees.size()) - 1;
    const int i = std::clamp(stored, 0, last);
    if (i != stored)
        eng::Log::Warning("PlayerController: stored CurrentSqueegee " + std::to_string(stored) +
                          " is not a tier (0.." + std::to_string(last) + "); using tier " +
                          std::to_string(i));
    SetSqueegee(_squeegees[i]);
}

void PlayerController::SetSqueegee(const Squeegees& squeegee) {
    const int from = CurrentSqueegeeIndex();
    for (auto& tier : _squeegees)
        if (tier.Squeegee) tier.Squeegee->SetActive(false);
    tier_.Take(squeegee);
    if (CurrentSqueegee().Squeegee) CurrentSqueegee().Squeegee->SetActive(true);
    if (_hand) {
        eng::Transform& hand = _hand->transform();
        hand.localPosition = {hand.localPosition.x, CurrentSqueegee().HandPosY,
                              hand.localPosition.z};
        hand.localScale = glm::vec3(CurrentSqueegee().HandScale);
    }
    SetSoapTransforms();
    SetParticlesTransforms();
    if (const int to = CurrentSqueegeeIndex(); to != from) GameEvents::Raise(TierChanged{from, to});
}

void PlayerController::RestartAuthoredAnimation() {
    if (auto* anim = GetComponent<eng::Animation>()) anim->Play();
}

void PlayerController::SpawnUpgradeParticle() {
    EX_GameManager* gm = EX_GameManager::Instance();
    EX_UIManager* ui = EX_UIManager::Instance();
    if (!gm || !ui) return;
    const glm::vec3 p = transform().position();
    CalmMotion::HideBurst(gm->InstParticle(ui->UpgradeParticle, {p.x, 1.5f, p.z}));
}

float PlayerController::SizeToGrowFrom(bool bought) const {
    // A bought size grows from where the size animations head (the stored
    // size after the last purchase): from an animation's or a punch's current
    // value, fast purchases would pay for growth they never get. On the track a
    // size grows from the scale as it stands.
    if (bought) return _sizeTarget;
    return transform().localScale.x - _sizePunch.x;
}

void PlayerController::SetSize(float value, bool save) {
    // A size with its tier change is one stored change.
    eng::Prefs::Batch batch;
    const float newSize = SizeToGrowFrom(save) + value;
    _sizeTarget = newSize;
    eng::Ref<PlayerController> self = this;
    // The animation writes the scale under the shop's punch, whichever of the
    // two runs first in a frame.
    eng::Tweens::To<glm::vec3>(
        this,
        [self] { return self ? self->transform().localScale - self->_sizePunch : glm::vec3(0.0f); },
        [self](glm::vec3 v) {
            if (self) self->transform().localScale = v + self->_sizePunch;
        },
        glm::vec3(newSize), 0.3f)
        .SetId(eng::TweenId(kSizeTweenId))
        .OnComplete([self] {
            if (self) self->RestartAuthoredAnimation();
        });
    SpawnUpgradeParticle();
    if (save) eng::Prefs::SetFloat(StoreKeys::kSize, newSize);

    if (_squeegees.empty() || CurrentSqueegee().Squeegee == _squeegees.back().Squeegee) return;
    tier_.AddExperience(value * 50.0f);
    const int i = CurrentSqueegeeIndex();
    if (i < 0 || i + 1 >= int(_squeegees.size())) return;
    const Squeegees next = _squeegees[i + 1];
    if (tier_.Experience() >= next.Exp) {
        SetSqueegee(next);
        tier_.ResetExperience();
        if (save) eng::Prefs::SetInt(StoreKeys::kCurrentSqueegee, i + 1);
    }
}

void PlayerController::PunchScale(const glm::vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    // Back to the start of the previous punch, then the new one.
    eng::Tweens::Kill(eng::TweenId(kSizePunchTweenId));
    transform().localScale -= _sizePunch;
    _sizePunch = glm::vec3(0.0f);
    eng::Ref<PlayerController> self = this;
    eng::Tweens::Punch(
        this, [] { return glm::vec3(0.0f); },
        [self](glm::vec3 v) {
            if (!self) return;
            self->transform().localScale += v - self->_sizePunch;
            self->_sizePunch = v;
        },
        punch, duration, vibrato, elasticity)
        .SetId(eng::TweenId(kSizePunchTweenId))
        .OnComplete([self] {
            if (!self) return;
            self->transform().localScale -= self->_sizePunch;
            self->_sizePunch = glm::vec3(0.0f);
            // Back exactly on the bought size once nothing else moves it.
            if (!eng::Tweens::IsTweening(eng::TweenId(kSizeTweenId)))
                self->transform().localScale = glm::vec3(self->_sizeTarget);
        });
}

void PlayerController::SetStrength(float value, bool save) {
    _carvingStrength += value;
    RestartAuthoredAnimation();
    SpawnUpgradeParticle();
    if (save) eng::Prefs::SetFloat(StoreKeys::kStrength, _carvingStrength);
}

void PlayerController::ShowUpLabel(const eng::TemplateRef& label, const glm::vec3& offset) {
    if (!label) return;
    eng::GameObject* go = eng::Instantiate(label, transform().position() + offset,
                                           eng::EulerToQuat({35.0f, 0.0f, 0.0f}), &transform());
    if (!go) return;
    // Under reduced motion it does not swing out and grow with the player's growth.
    CalmMotion::KeepSteady(go);
    eng::Text* text = go->GetComponentInChildren<eng::Text>(true);
    if (!text) return;
    auto cameras = eng::Engine::Get().FindWithTag("MainCamera");
    if (!cameras.empty()) {
        eng::Transform& t = text->transform();
        const glm::vec3 toCamera = cameras.front()->transform().position() - t.position();
        if (glm::length(toCamera) > 1e-6f) {
            // Left-handed, z forward: the label's forward axis points at the camera.
            const glm::quat look = glm::quatLookAtLH(glm::normalize(toCamera), glm::vec3(0, 1, 0));
            eng::Tweens::RotateQuaternion(t, look, 0.0f);
        }
    }
    eng::Ref<eng::Text> ref = text;
    eng::Ref<eng::GameObject> owner = go;
    eng::Tweens::To<float>(
        text, [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](float a) {
            if (ref) ref->color.a = a;
        },
        0.0f, 1.5f)
        .OnComplete([owner] {
            if (owner) eng::Destroy(owner.Get());
        });
}

void PlayerController::SizeUpUi() {
    ShowUpLabel(_sizeUpUi, {1.0f, 0.0f, 0.0f});
}

void PlayerController::StrengthUpUi() {
    ShowUpLabel(_strengthUpUi, {-1.25f, 0.0f, 0.0f});
}

void PlayerController::SetPaintSpheres() {
    for (auto& sphere : CurrentSqueegee().PaintSpheres)
        if (sphere) sphere->paintColor = {1.0f, 1.0f, 1.0f, 1.0f - _carvingStrength};
}
