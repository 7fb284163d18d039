// Soap leaving the stack: poured into a roadside bucket, shrunk away when a wall
// is taken, and knocked off by obstacles.
#include <string>

#include "framework/EX_GameManager.h"
#include "framework/GameEvents.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/media/Renderer.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"

namespace {

// Gives every renderer in an effect copy the given material.
void PaintCopy(eng::GameObject* copy, const eng::MaterialPtr& material) {
    // Without a material the copy keeps the look of its template.
    if (!copy || !material) return;
    for (eng::Renderer* r : copy->GetComponentsInChildren<eng::Renderer>(true))
        r->SetSharedMaterial(material);
}

}  // namespace

// Puts the two anchors back where CollectSoap starts moving them from, and ends the pour, which
// lets CollectSoap add soap again. It sets fixed values, so being called once for every finished
// shrink does no harm.
void PlayerController::ResetSoapStack() {
    if (_soapParent) {
        eng::Transform& parent = _soapParent->transform();
        if (parent.childCount() > 0) parent.GetChild(0)->localPosition = {0.0f, 0.0f, -0.5f};
        if (parent.childCount() > 1) parent.GetChild(1)->localPosition = {0.0f, 0.0f, -0.35f};
    }
    stack_.EndPour();
}

// The shared emptying of one column: the side soaps (if grown) shrink first and
// then the mid soap; a bucket, when given, is where the column flies to.
void PlayerController::EmptyColumn(int c, eng::Transform* bucket) {
    Soaps& soap = _soaps[c];
    EX_GameManager* gm = EX_GameManager::Instance();
    const std::string digit = std::to_string(c);
    eng::Ref<PlayerController> self = this;
    eng::Ref<eng::GameObject> mid = soap.MidSoap;
    eng::Ref<eng::ParticleSystem> bubbles0 = soap.BubblesParticles[0];

    // The column is free for another kind at once, although its amount takes a second to run down.
    // A caller that needs the kind has to read it before this call.
    soap.SoapType = SoapGroundType::Null;
    // The tween writes through the address of this amount, so the elements of _soaps must not move
    // while it runs.
    eng::Tweens::To(&soap.SoapAmount, 0.0f, 1.0f, this);

    // Runs at once for a column without sides, otherwise when a side has finished shrinking, so
    // once for each side and with the same end values. It can run half a second after this method
    // returns, hence the captured copies and the test of self.
    auto shrinkMid = [self, mid, bubbles0, digit] {
        if (!self) return;
        if (mid)
            eng::Tweens::Scale(mid->transform(), 0.0f, 0.5f).OnComplete([self] {
                if (self) self->ResetSoapStack();
            });
        EX_GameManager::Instance()->DoParticleBurst(bubbles0, 0.0f, 0.5f,
                                                    "PlayerBubblesBurst1" + digit);
        self->SetParticleSimulationSpeed(bubbles0.Get(), 3.0f);
    };

    eng::Transform* carrier = mid ? mid->transform().parent() : nullptr;
    // The first side stands for all of them, and it has to be read before the tweens below start
    // to change its scale.
    const bool grown = soap.SideSoaps[0] && soap.SideSoaps[0]->transform().localScale.x > 0.0f;
    if (!grown) {
        if (bucket && carrier) eng::Tweens::Move(*carrier, bucket->position(), 0.5f);
        shrinkMid();
        return;
    }

    if (bucket && carrier) {
        // The home position is kept in local coordinates because the player moves on during the
        // flight; a stored world position would leave the column behind.
        const glm::vec3 home = carrier->localPosition;
        eng::Ref<eng::GameObject> carrierObject = &carrier->gameObject();
        eng::Tweens::Move(*carrier, bucket->position(), 0.5f).OnComplete([carrierObject, home] {
            if (carrierObject) carrierObject->transform().localPosition = home;
        });
    }
    // The sides take the first half second and the mid soap the next, which together match the one
    // second the amount takes to reach 0.
    for (auto& side : soap.SideSoaps) {
        if (!side) continue;
        eng::Tweens::Scale(side->transform(), 0.0f, 0.5f).OnComplete(shrinkMid);
        // The column number in the name keeps the two columns' effects apart. GrowSoaps and
        // LoseSoapObstacle use the same names for the same effects.
        gm->DoParticleBurst(soap.BubblesParticles[1], 0.0f, 0.5f, "PlayerBubblesBurst2" + digit);
        gm->DoParticleBurst(soap.BubblesParticles[2], 0.0f, 0.5f, "PlayerBubblesBurst3" + digit);
        gm->DoParticleRate(soap.SoapParticles[0], 0.0f, 0.5f, "PlayerSoapRate1" + digit);
        gm->DoParticleRate(soap.SoapParticles[1], 0.0f, 0.5f, "PlayerSoapRate2" + digit);
        SetParticleSimulationSpeed(soap.BubblesParticles[1].Get(), 3.0f);
        SetParticleSimulationSpeed(soap.BubblesParticles[2].Get(), 3.0f);
    }
}

// Turns the stack into growth. Collection is blocked first, so no soap is added while the columns
// leave; ResetSoapStack lifts the block. With a missing bucket the columns shrink in place and the
// event carries the origin as its position.
void PlayerController::FillBucket(eng::Transform* bucket) {
    stack_.BeginPour();
    // The whole stack's amount at the pour, the same for both columns.
    const float amount = CalculateSoapAmount();
    // Amounts of 0.8 and 0.6 average 0.7, so a size column and a strength column each give 0.07.
    // It is read before EmptyColumn starts running the amounts down.
    const float grow = amount / 10.0f;
    BucketFilled filled{amount, 0.0f, 0.0f, bucket ? bucket->position() : glm::vec3(0.0f)};
    for (int c = 0; c < int(_soaps.size()); ++c) {
        switch (_soaps[c].SoapType) {
            case SoapGroundType::Size:
                SetSize(grow, false);
                SizeUpUi();
                filled.size += grow;
                break;
            case SoapGroundType::Strength:
                SetStrength(grow, false);
                StrengthUpUi();
                filled.strength += grow;
                break;
            default:
                break;
        }
        // Comes after the switch because it resets the column's kind. A column of no kind gives no
        // growth but is emptied all the same.
        EmptyColumn(c, bucket);
    }
    // Raised once, after both columns, so listeners get the totals.
    GameEvents::Raise(filled);
}

// Gives no size or strength for the soap and does not begin a pour, so CollectSoap is not blocked
// meanwhile.
void PlayerController::ShrinkCollectedSoaps() {
    for (int c = 0; c < int(_soaps.size()); ++c) EmptyColumn(c, nullptr);
}

void PlayerController::LoseSoapObstacle() {
    // An amount of 0.35 drops to 0.25, while 0.08 is left as it is, so the subtraction cannot go
    // below zero.
    for (auto& soap : _soaps)
        if (soap.SoapAmount > 0.1f) soap.SoapAmount -= 0.1f;

    EX_GameManager* gm = EX_GameManager::Instance();
    eng::Engine& engine = eng::Engine::Get();
    auto burst = [&](const glm::vec3& at, const eng::MaterialPtr& material) {
        if (!_soapExplosionParticle) return;
        // The template's own rotation: only the position is placed.
        eng::GameObject* copy = eng::Instantiate(_soapExplosionParticle);
        if (!copy) return;
        copy->transform().SetPosition(at);
        PaintCopy(copy, material);
        engine.Destroy(copy, 2.0f);
    };

    for (int c = 0; c < int(_soaps.size()); ++c) {
        Soaps& soap = _soaps[c];
        if (soap.SideSoaps.empty()) continue;
        const std::string digit = std::to_string(c);
        // Decides what a hit costs. A column whose sides are all standing loses just those; if
        // even one was already gone, the mid soap is hit as well.
        bool allSidesPresent = true;
        for (auto& side : soap.SideSoaps) {
            if (!side || !(side->transform().localScale.x > 0.0f)) {
                allSidesPresent = false;
                continue;
            }
            eng::Transform& s = side->transform();
            // The first child, if there is one, marks where the burst appears; otherwise the
            // side's own position is used.
            const glm::vec3 at = s.childCount() > 0 ? s.GetChild(0)->position() : s.position();
            eng::Renderer* look = side->GetComponentInChildren<eng::Renderer>(true);
            // The block's own material carries the mixed soap colour, so the burst matches what
            // was knocked off.
            burst(at, look ? look->material() : nullptr);
            eng::Tweens::Scale(s, 0.0f, 0.5f);
            gm->DoParticleBurst(soap.BubblesParticles[1], 0.0f, 0.5f,
                                "PlayerBubblesBurst2" + digit);
            gm->DoParticleBurst(soap.BubblesParticles[2], 0.0f, 0.5f,
                                "PlayerBubblesBurst3" + digit);
            gm->DoParticleRate(soap.SoapParticles[0], 0.0f, 0.5f, "PlayerSoapRate1" + digit);
            gm->DoParticleRate(soap.SoapParticles[1], 0.0f, 0.5f, "PlayerSoapRate2" + digit);
        }
        if (allSidesPresent || !soap.MidSoap) continue;
        eng::Transform& mid = soap.MidSoap->transform();
        if (!(mid.localScale.x > 0.0f)) continue;
        eng::Renderer* look = soap.MidSoap->GetComponent<eng::Renderer>();
        burst(mid.position(), look ? look->material() : nullptr);
        // Each hit halves the block, 0.8 to 0.4 to 0.2, so obstacles alone never remove it
        // completely.
        eng::Tweens::Scale(mid, mid.localScale * 0.5f, 0.5f);
        const auto& bubbles0 = soap.BubblesParticles[0];
        // The bubbles are halved with the block, for example from 3 to 1.5. An effect without a
        // burst counts as 0, since there is no first burst to read.
        const float half = bubbles0 && bubbles0->burstCount() > 0
                               ? bubbles0->GetBurst(0).count.AsConstant() * 0.5f
                               : 0.0f;
        gm->DoParticleBurst(bubbles0, half, 0.5f, "PlayerBubblesBurst1" + digit);
    }
}
