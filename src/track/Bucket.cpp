/*
 * Carries a bucket from the player's touch to the spilled soap piece through a chain of delays and
 * tween callbacks: Interact, Fill, Collect, Spill. `_fillRate` is the state they share: Fill adds
 * to it, the liquid animates towards it, and the walls and the soap piece get their share from it.
 * The callbacks hold Refs and test them first, since an object can be gone by the time they run.
 */
#include "track/Bucket.h"

#include <cstdio>
#include <vector>

#include "framework/EX_GameManager.h"
#include "framework/EX_TimeManager.h"
#include "phases/SecondPhaseController.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/media/Material.h"
#include "platform/media/Renderer.h"
#include "platform/media/Shader.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextTable.h"
#include "player/PlayerController.h"
#include "track/LiquidTweens.h"
#include "track/SoapPiece.h"
#include "ui/TextKeys.h"

void Bucket::Describe(eng::Fields<Bucket>& f) {
    f.Add("_fillRate", &Bucket::_fillRate)
        .Add("_soapPiece", &Bucket::_soapPiece)
        .Add("_soap", &Bucket::_soap)
        .Add("_fillRateText", &Bucket::_fillRateText)
        .Add("_foamParticle", &Bucket::_foamParticle)
        .Add("_bubblesParticle", &Bucket::_bubblesParticle)
        .Add("_spillParticle", &Bucket::_spillParticle);
}

std::string Bucket::FillDigits(float level) {
    char digits[48];
    // Even the largest float times 100 has 41 digits, so 48 characters hold it with its sign and
    // terminator.
    std::snprintf(digits, sizeof digits, "%.0f", double(level) * 100.0);
    return digits;
}

std::string Bucket::FillText(float level) {
    return eng::TextTable::Get(TextKeys::kBucketFill, FillDigits(level));
}

void Bucket::OnStart() {
    SetFillRate();
    // The starting tilt; Collect later turns the bucket from here to zero rotation.
    transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
}

void Bucket::SetFillRate() {
    // Ends the running fill first, so that an earlier one does not go on writing the level against
    // the new one.
    eng::Tweens::Kill("Fill");
    if (!_soap) return;
    eng::Ref<eng::LiquidVolume> soap = _soap;
    eng::Ref<eng::Text> label = _fillRateText;
    eng::Ref<eng::ParticleSystem> foam = _foamParticle;
    // Starts from the level the liquid has now, so a second call goes on from the height on
    // screen. The functions capture Refs to the parts and not the bucket itself.
    eng::Tweens::To<float>(
        _soap.Get(), [soap] { return soap ? soap->level() : 0.0f; },
        [soap, label, foam](float f) {
            if (!soap) return;
            soap->SetLevel(f);
            // Reads the level back from the liquid, so the label shows what the volume holds and
            // not the raw tween value.
            if (label) label->SetKeyed(TextKeys::kBucketFill, FillDigits(soap->level()));
            // The foam rides the surface: local height -0.01 at level 0 and 0.08 at level 1.
            if (foam) foam->transform().localPosition = {0.0f, f * 0.09f - 0.01f, 0.0f};
        },
        _fillRate, 1.0f)
        .SetId("Fill");
    EX_GameManager* gm = EX_GameManager::Instance();
    // Both effects grow with the fill: a rate of 0.4 asks for a burst of 4 and a bubble rate of
    // 10.
    gm->DoParticleBurst(_foamParticle, _fillRate * 10.0f, 0.5f, "BucketFoamBurst");
    gm->DoParticleRate(_bubblesParticle, _fillRate * 25.0f, 0.5f, "BucketBubblesRate");
}

void Bucket::Fill(float value, const glm::vec4& color) {
    // Switched off at once, so the same bucket is not touched again while it fills and swings
    // away.
    if (auto* collider = GetComponent<eng::Collider>()) collider->SetEnabled(false);
    // Added before SetFillRate, which takes its target from this field.
    _fillRate += value;
    SetFillRate();
    SetLiquidColor(color);
    eng::Ref<Bucket> self = this;
    // The wait matches the 1 s of the fill and colour tweens.
    EX_TimeManager::Instance()->Delay(1.0f, [self] {
        if (self) self->Collect();
    });
}

void Bucket::SetLiquidColor(const glm::vec4& col) {
    if (_soap) LiquidTweens::TurnColor(*_soap, col, 1.0f);
}

void Bucket::Interact(PlayerController* player) {
    if (!player) return;
    const float amount = player->CalculateSoapAmount();
    // With nothing to pour the bucket is left as it was, its collider still on, so a later touch
    // can fill it.
    if (amount <= 0.0f) return;
    Fill(amount, player->CurrentSoapColor());
    player->FillBucket(&transform());
}

void Bucket::Collect() {
    if (_fillRateText)
        if (eng::Transform* panel = _fillRateText->transform().parent())
            panel->gameObject().SetActive(false);
    // White stands in when there is no liquid to take a colour from.
    const glm::vec4 color = _soap ? _soap->liquidColor() : glm::vec4(1.0f);
    // A copy: a wall fed here may leave the list.
    const std::vector<eng::Ref<SecondPhaseController>> walls =
        EX_GameManager::Instance()->SecondPhases;
    for (const auto& wall : walls) {
        if (!wall) continue;
        // A quarter of the fill goes to each wall, not a quarter split between them: a fill of 0.8
        // gives every wall 0.2 and its squeegee 2.
        wall->FillBucket(color, _fillRate * 0.25f);
        wall->SqueegeeLevelUp(_fillRate * 0.25f * 10.0f);
    }
    eng::Ref<Bucket> self = this;
    eng::Tweens::LocalRotate(transform(), {0.0f, 0.0f, 0.0f}, 0.5f).OnComplete([self] {
        if (!self) return;
        eng::Transform& t = self->transform();
        // Worked out when the turn is done: x and y are fixed local places, z is 20 beyond where
        // the bucket stands then.
        eng::Tweens::LocalMove(t, {-7.5f, 3.0f, t.localPosition.z + 20.0f}, 0.5f)
            .OnComplete([self] {
                if (self) self->Spill();
            });
    });
}

void Bucket::Spill() {
    eng::Transform& t = transform();
    EX_GameManager* gm = EX_GameManager::Instance();
    const glm::vec4 color = _soap ? _soap->liquidColor() : glm::vec4(1.0f);
    eng::Tweens::LocalRotate(t, {-100.0f, 0.0f, 0.0f}, 1.0f);
    if (_spillParticle)
        if (auto* r = _spillParticle->GetComponent<eng::Renderer>()) r->material()->SetColor(color);
    gm->DoParticleRate(_spillParticle, 31.0f, 0.5f, "SpillRate");
    if (_soap) LiquidTweens::Drain(*_soap, 1.0f);
    gm->DoParticleBurst(_foamParticle, 0.0f, 0.5f, "BucketFoamBurst");
    gm->DoParticleRate(_bubblesParticle, 0.0f, 0.5f, "BucketBubblesRate");

    const glm::vec3 at = t.position();
    // The piece lies at height 0, two units before the bucket along z, without rotation.
    eng::GameObject* piece =
        eng::Instantiate(_soapPiece, {at.x, 0.0f, at.z - 2.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!piece) return;
    // The same quarter share that a wall gets, so a fill of 0.8 leaves a piece worth 0.2.
    if (auto* amount = piece->GetComponent<SoapPiece>()) amount->SoapAmount = _fillRate * 0.25f;
    // Begins at nothing so that it seems to pour out, growing for the same 1 s as the tilt and the
    // draining.
    piece->transform().localScale = glm::vec3(0.0f);
    eng::Ref<eng::GameObject> pieceRef = piece;
    eng::Ref<eng::GameObject> bucket = &gameObject();
    // Once grown, the piece slides 100 units along z for 1 s and is then hidden. The bucket is
    // hidden as the slide begins, when its own tilt has had its second.
    eng::Tweens::Scale(piece->transform(), {2.0f, 1.0f, 2.0f}, 1.0f).OnComplete([pieceRef, bucket] {
        if (!pieceRef) return;
        eng::Tweens::MoveAxis(pieceRef->transform(), 2, 100.0f, 1.0f)
            .SetRelative()
            .SetEase(eng::Ease::Linear)
            .OnComplete([pieceRef] {
                if (pieceRef) pieceRef->SetActive(false);
            });
        if (bucket) bucket->SetActive(false);
    });
    if (auto* r = piece->GetComponentInChildren<eng::Renderer>()) {
        // The tween holds the material pointer itself, so its functions need not go back through
        // the renderer.
        eng::MaterialPtr m = r->material();
        eng::Tweens::To<glm::vec4>(
            r, [m] { return m->color(); }, [m](glm::vec4 c) { m->SetColor(c); }, color, 1.0f);
    }
}
