/*
 * Gathers soap pieces in a bucket, then hands the soap to the player. A piece that touches the
 * trigger jumps to the bucket, and its landing calls FillFinishBucket, which raises the liquid
 * from its present level. Interact closes the trigger, pays out by that level and empties the
 * bucket. The liquid's level is the only tally kept here, so it must be read before it drains.
 * Filling and emptying use the same names for their foam and bubble effects.
 */
#include "phases/Finish.h"

#include <memory>

#include "framework/EX_GameManager.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/media/Animation.h"
#include "platform/media/Material.h"
#include "platform/media/Renderer.h"
#include "platform/media/Shader.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "track/LiquidTweens.h"
#include "track/SoapPiece.h"

void Finish::Describe(eng::Fields<Finish>& f) {
    f.Add("_finishBucket", &Finish::_finishBucket)
        .Add("_soapDebris", &Finish::_soapDebris)
        .Add("_bucketFoamParticle", &Finish::_bucketFoamParticle)
        .Add("_bucketBubblesParticle", &Finish::_bucketBubblesParticle)
        .Add("_bucketSpillParticle", &Finish::_bucketSpillParticle);
}

void Finish::OnStart() {
    EX_GameManager::Instance()->Finish = this;
}

// Looked up on each call; null without a bucket or a liquid inside it, which callers must check.
eng::LiquidVolume* Finish::Liquid() const {
    return _finishBucket ? _finishBucket->GetComponentInChildren<eng::LiquidVolume>(true) : nullptr;
}

void Finish::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("SoapPiece")) return;
    if (!_finishBucket) return;
    // Off at once, so the piece cannot set off the trigger again during its half-second jump.
    other.SetEnabled(false);
    eng::Transform& piece = other.transform();
    // Ends tweens already moving the piece, which would compete with the jump for its position.
    eng::Tweens::Kill(piece);
    // Either object may be destroyed before the jump ends, so the callback holds references it can
    // test. If only the finish is gone, the piece is still destroyed but adds nothing.
    eng::Ref<Finish> self = this;
    eng::Ref<eng::GameObject> pieceRef = &other.gameObject();
    eng::Tweens::Jump(piece, _finishBucket->transform().position(), 5.0f, 1, 0.5f)
        .OnComplete([self, pieceRef] {
            if (!pieceRef) return;
            if (self) {
                auto* renderer = pieceRef->GetComponentInChildren<eng::Renderer>(true);
                const glm::vec4 color = renderer ? renderer->material()->color() : glm::vec4(1.0f);
                auto* soap = pieceRef->GetComponent<SoapPiece>();
                // A piece without a SoapPiece adds 0, yet the bucket still plays its animation.
                self->FillFinishBucket(color, soap ? soap->SoapAmount : 0.0f);
            }
            eng::Destroy(pieceRef.Get());
        });
}

void Finish::FillFinishBucket(const glm::vec4& col, float soapAmount) {
    if (_finishBucket)
        if (auto* animation = _finishBucket->GetComponent<eng::Animation>()) animation->Play();
    // Stops the previous rise before the level is read, so two tweens do not drive the liquid at
    // once.
    eng::Tweens::Kill("FillFinishBucket");
    eng::LiquidVolume* liquid = Liquid();
    if (!liquid) return;
    // From level 0.2 a piece of 0.1 gives a target of 0.3, a foam burst of 3 and a bubble rate of
    // 7.5.
    const float a = liquid->level();
    LiquidTweens::Rise(*liquid, _bucketFoamParticle, a + soapAmount, -0.035f, 1.0f,
                       "FillFinishBucket");
    EX_GameManager* gm = EX_GameManager::Instance();
    gm->DoParticleBurst(_bucketFoamParticle, (a + soapAmount) * 10.0f, 0.5f,
                        "FinishBucketFoamBurst");
    gm->DoParticleRate(_bucketBubblesParticle, (a + soapAmount) * 25.0f, 0.5f,
                       "FinishBucketBubblesRate");
    LiquidTweens::TurnColor(*liquid, col, 0.5f);
}

void Finish::Interact(PlayerController* player) {
    if (auto* collider = GetComponent<eng::Collider>()) collider->SetEnabled(false);
    eng::LiquidVolume* liquid = Liquid();
    // Comes before EmptyBucket, which drains the level: 0.3 is handed over as 30. A null player
    // gets nothing, but the bucket still empties.
    if (player) player->TakeFinishSoap((liquid ? liquid->level() : 0.0f) * 100.0f);
    EmptyBucket();
}

void Finish::EmptyBucket() {
    if (!_finishBucket) return;
    EX_GameManager* gm = EX_GameManager::Instance();
    eng::Transform& bucket = _finishBucket->transform();
    eng::LiquidVolume* liquid = Liquid();
    // Taken before the drain starts, for both the spill and the debris; white when there is no
    // liquid.
    const glm::vec4 color = liquid ? liquid->liquidColor() : glm::vec4(1.0f);
    eng::Tweens::LocalMove(bucket, {-4.0f, 5.0f, -50.0f}, 1.0f);
    eng::Tweens::LocalRotate(bucket, {0.0f, 0.0f, -115.0f}, 1.0f);
    if (_bucketSpillParticle)
        if (auto* r = _bucketSpillParticle->GetComponent<eng::Renderer>())
            r->material()->SetColor(color);
    gm->DoParticleRate(_bucketSpillParticle, 31.0f, 0.5f, "FinishBucketSpillRate");
    if (liquid) LiquidTweens::Drain(*liquid, 1.0f);
    gm->DoParticleBurst(_bucketFoamParticle, 0.0f, 0.5f, "FinishBucketFoamBurst");
    gm->DoParticleRate(_bucketBubblesParticle, 0.0f, 0.5f, "FinishBucketBubblesRate");
    if (!_soapDebris) return;
    eng::Ref<Finish> self = this;
    // Besides spreading the debris, this tween is the timer for the second half: after 1 second,
    // as the tipping ends, the spill fades and the bucket moves on and turns upright.
    eng::Tweens::Scale(_soapDebris->transform(), {10.0f, 1.25f, 2.0f}, 1.0f).OnComplete([self] {
        if (!self || !self->_finishBucket) return;
        EX_GameManager::Instance()->DoParticleRate(self->_bucketSpillParticle, 0.0f, 0.5f,
                                                   "FinishBucketSpillRate");
        eng::Transform& t = self->_finishBucket->transform();
        eng::Tweens::LocalMove(t, {-7.5f, 3.0f, -50.0f}, 1.0f);
        eng::Tweens::LocalRotate(t, {0.0f, 0.0f, 0.0f}, 1.0f);
    });
    if (auto* r = _soapDebris->GetComponent<eng::Renderer>()) {
        eng::MaterialPtr m = r->material();
        // Blends the debris from its own colour to the liquid's over the same second in which it
        // spreads.
        eng::Tweens::To<glm::vec4>(
            r, [m] { return m->color(); }, [m](glm::vec4 c) { m->SetColor(c); }, color, 1.0f);
    }
}
