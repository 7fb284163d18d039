// The player's soap columns: which column takes a kind of soap, collection on
// a soap ground, colour mixing, the player's soap amount, instant regrowth and
// the need-soap hint.
#include <algorithm>
#include <string>

#include "framework/EX_GameManager.h"
#include "platform/core/Time.h"
#include "platform/media/Animation.h"
#include "platform/media/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

namespace {

float Lerp(float a, float b, float t) {
    // Limiting t means a long frame lands on the target and does not shoot past it.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Returns null for a missing parent or too few children, so callers can skip that anchor.
eng::Transform* Anchor(const eng::Ref<eng::GameObject>& soapParent, int index) {
    if (!soapParent || soapParent->transform().childCount() <= index) return nullptr;
    return soapParent->transform().GetChild(index);
}

void PlaceParentAt(const eng::Ref<eng::ParticleSystem>& effect, const eng::Transform& anchor) {
    // The effect's parent is moved, not the effect, so the effect keeps its own offset within it.
    if (effect && effect->transform().parent())
        effect->transform().parent()->localPosition = anchor.localPosition;
}

// A block's own material (the object's copy, made on first use).
eng::Material* OwnMaterial(eng::GameObject& go) {
    auto* r = go.GetComponent<eng::Renderer>();
    return r ? r->material().get() : nullptr;
}
eng::Material* FirstOwnMaterialInHierarchy(eng::GameObject& go) {
    auto* r = go.GetComponentInChildren<eng::Renderer>(true);
    return r ? r->material().get() : nullptr;
}

// Tweens a renderer's own "_Color" to `to` over `seconds`.
void TweenColour(eng::Renderer* r, const glm::vec4& to, float seconds) {
    if (!r) return;
    eng::Ref<eng::Renderer> ref = r;
    eng::Tweens::To<glm::vec4>(
        r, [ref] { return ref ? ref->material()->color() : glm::vec4(0.0f); },
        [ref](glm::vec4 c) {
            if (ref) ref->material()->SetColor(c);
        },
        to, seconds);
}

}  // namespace

// The first column decides: if it is empty the result is 0, since FindSoap fills it before the
// second. With only the first filled its amount is returned whole; 0.8 and 0.6 give 0.7.
float PlayerController::CalculateSoapAmount() const {
    const float a0 = _soaps[0].SoapAmount;
    const float a1 = _soaps[1].SoapAmount;
    if (!(a0 > 0.0f)) return 0.0f;
    if (!(a1 > 0.0f)) return a0;
    return (a0 + a1) * 0.5f;
}

// Not a plain lookup: it marks the column it returns with the given kind. The first column is
// taken if it is free or already of that kind, otherwise the second, whatever that held. With Size
// in the first, Strength goes to the second, and a third kind would take the second over.
Soaps& PlayerController::FindSoap(SoapGroundType soapType) {
    Soaps& first = _soaps[0];
    Soaps& chosen =
        (first.SoapType == SoapGroundType::Null || first.SoapType == soapType) ? first : _soaps[1];
    chosen.SoapType = soapType;
    return chosen;
}

// One frame's share of collecting, called by GroundRay while the squeegee is over soap. The column
// grows in stages, each waiting for the one before: the mid soap, then the sides, then the bubbles
// and streams around them.
void PlayerController::CollectSoap(Soaps& soap) {
    if (stack_.Pouring()) return;
    const float dt = eng::Time::deltaTime();
    const float s = _carvingStrength;
    // The step used for most of the easing. With a strength of 2 and a frame of 0.02 s it is 0.04,
    // and the amount below rises by 0.004, so filling an empty column takes 10 divided by the
    // strength, here 5 seconds.
    const float k = dt * s;
    const int c = SoapIndex(soap);
    // A squeegee with fewer collecting entries than columns gathers nothing in the extra column,
    // and the target lookup below depends on this.
    if (c < 0 || c >= int(CurrentSqueegee().CollectingSoaps.size())) return;
    const CollectingSoap& T = CurrentSqueegee().CollectingSoaps[c];
    EX_GameManager* gm = EX_GameManager::Instance();

    soap.SoapAmount = std::clamp(soap.SoapAmount + dt * s / 10.0f, 0.0f, 1.0f);

    eng::Transform* anchor0 = Anchor(_soapParent, 0);
    eng::Transform* anchor1 = Anchor(_soapParent, 1);
    // The anchors glide from the places ResetSoapStack gave them, -0.5 and -0.35, to -0.35 and 0.
    if (anchor0) anchor0->localPosition.z = Lerp(anchor0->localPosition.z, -0.35f, k);
    if (anchor1) anchor1->localPosition.z = Lerp(anchor1->localPosition.z, 0.0f, k);
    // Both anchors have just moved, so the effects of both columns follow, even though only one
    // column is collecting.
    for (int i = 0; i < 2; ++i) {
        eng::Transform* anchor = i == 0 ? anchor0 : anchor1;
        if (!anchor) continue;
        PlaceParentAt(_soaps[i].SoapParticles[0], *anchor);
        PlaceParentAt(_soaps[i].BubblesParticles[0], *anchor);
    }

    eng::Transform& mid = soap.MidSoap->transform();
    mid.localScale = Lerp(mid.localScale, T.MidSoapScale, k);
    eng::Transform& parent = _soapParent->transform();
    parent.localPosition.y = Lerp(parent.localPosition.y, 0.6f, k);

    gm->LerpParticleBurst(soap.BubblesParticles[0], 3.0f, dt * s / 5.0f);
    SetParticleSimulationSpeed(soap.BubblesParticles[0].Get(), 0.1f);

    // Easing slows down as it nears its target, so being within 0.1 counts as grown. With a target
    // of 1.0 the sides start at 0.9.
    if (mid.localScale.x < T.MidSoapScale.x - 0.1f) return;

    if (!soap.SideSoaps[0]->activeSelf())
        for (auto& side : soap.SideSoaps) side->SetActive(true);
    // The first side's scale is used for all, which keeps the sides equal.
    const glm::vec3 sideScale =
        Lerp(soap.SideSoaps[0]->transform().localScale, T.SideSoapsScale, k);
    for (auto& side : soap.SideSoaps) side->transform().localScale = sideScale;

    if (sideScale.x < T.SideSoapsScale.x - 0.1f) return;

    for (int i = 1; i <= 2; ++i) {
        gm->LerpParticleBurst(soap.BubblesParticles[i], 3.0f, k);
        SetParticleSimulationSpeed(soap.BubblesParticles[i].Get(), 0.1f);
    }
    // In GroundRay the colour is mixed after collecting, so the streams show the mid soap's colour
    // as of the previous mix.
    const eng::Material* midMaterial = OwnMaterial(*soap.MidSoap);
    for (auto& stream : soap.SoapParticles) {
        gm->LerpParticleRate(stream, 7.0f, s);
        if (!stream || !midMaterial) continue;
        if (auto* r = stream->GetComponent<eng::Renderer>())
            r->material()->SetColor("_Color", midMaterial->color());
    }
}

void PlayerController::SetSoapColor(Soaps& soap, const glm::vec4& col) {
    auto mix = [&col](eng::Material* m) {
        if (!m) return;
        const glm::vec4 c = m->color();
        // Each call closes an eighth of the gap: a channel going from 0 towards 1 reads 0.125,
        // then about 0.234. GroundRay calls this every frame over soap, so a new colour blends in
        // and does not jump.
        m->SetColor("_Color", c + (col - c) * 0.125f);
    };
    if (soap.MidSoap) mix(OwnMaterial(*soap.MidSoap));
    for (auto& side : soap.SideSoaps)
        if (side) mix(FirstOwnMaterialInHierarchy(*side));
    stack_.TakeColor(col);
}

// Brings the stack to full size within a second, without the stages of CollectSoap. Only the look
// changes: the amounts and kinds of the columns stay as they were, so CalculateSoapAmount does not
// see this growth. ClearFinish goes by the scales and can melt it.
void PlayerController::GrowSoaps(const glm::vec4& col) {
    EX_GameManager* gm = EX_GameManager::Instance();
    // Bounded by both lists, as a squeegee may have fewer collecting entries than there are
    // columns.
    for (int c = 0; c < int(_soaps.size()) && c < int(CurrentSqueegee().CollectingSoaps.size());
         ++c) {
        Soaps& soap = _soaps[c];
        const CollectingSoap& T = CurrentSqueegee().CollectingSoaps[c];
        const std::string digit = std::to_string(c);

        eng::Tweens::Scale(soap.MidSoap->transform(), T.MidSoapScale, 1.0f);
        TweenColour(soap.MidSoap->GetComponent<eng::Renderer>(), col, 1.0f);
        for (auto& side : soap.SideSoaps) {
            eng::Tweens::Scale(side->transform(), T.SideSoapsScale, 1.0f);
            TweenColour(side->GetComponentInChildren<eng::Renderer>(true), col, 1.0f);
        }
        for (auto& bubbles : soap.BubblesParticles) SetParticleSimulationSpeed(bubbles.Get(), 0.1f);

        gm->DoParticleBurst(soap.BubblesParticles[0], 3.0f, 1.0f, "PlayerBubblesBurst1" + digit);
        gm->DoParticleBurst(soap.BubblesParticles[1], 3.0f, 1.0f, "PlayerBubblesBurst2" + digit);
        gm->DoParticleBurst(soap.BubblesParticles[2], 3.0f, 1.0f, "PlayerBubblesBurst3" + digit);
        for (int i = 0; i < 2; ++i) {
            auto& stream = soap.SoapParticles[i];
            gm->DoParticleRate(stream, 7.0f, 1.0f,
                               (i == 0 ? "PlayerSoapRate1" : "PlayerSoapRate2") + digit);
            if (stream)
                if (auto* r = stream->GetComponent<eng::Renderer>())
                    r->material()->SetColor("_Color", col);
        }
    }
}

// Shows or hides the hint according to the flag in stack_, so the caller sets that flag first.
// Hiding returns early and leaves the money and sparkle chains alone; showing stops both.
void PlayerController::NeedSoap() {
    eng::GameObject* hint = _needSoapUi.Get();
    if (!hint) return;
    if (!stack_.NeedsSoap()) {
        eng::Ref<eng::GameObject> ref = hint;
        eng::Tweens::Scale(hint->transform(), 0.0f, 0.5f)
            .SetEase(eng::Ease::InBack)
            .OnComplete([ref] {
                // The object is switched off only after shrinking, or the animation would not be
                // seen.
                if (ref) ref->SetActive(false);
            });
        return;
    }
    // Repeated calls while the hint is up do not restart its animation or its endless pulse to red
    // and back.
    if (!hint->activeSelf()) {
        hint->SetActive(true);
        if (auto* anim = hint->GetComponent<eng::Animation>()) anim->Play();
        if (auto* text = hint->GetComponentInChildren<eng::Text>(true)) {
            // A loop left from an earlier showing would fight this one over the colour.
            eng::Tweens::Kill(text);
            eng::Ref<eng::Text> ref = text;
            eng::Tweens::To<glm::vec4>(
                text, [ref] { return ref ? ref->color : glm::vec4(0.0f); },
                [ref](glm::vec4 c) {
                    if (ref) ref->color = c;
                },
                glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), 0.5f)
                .SetLoops(-1, eng::LoopType::Yoyo);
        }
    }
    // Outside the test above, so the chains are stopped even if the hint was already showing.
    money_.Stop(*this);
    sparkle_.Stop(*this);
}
