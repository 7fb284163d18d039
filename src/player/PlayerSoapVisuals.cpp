// Lays the soap stack and its effects out for the active squeegee tier: the
// effects go where the full-grown blocks put them, then the blocks shrink to
// nothing so that collection grows them again.
#include <string>

#include "framework/EX_GameManager.h"
#include "player/PlayerController.h"

namespace {

// Null when the parent is unset or has no child at that index. SetParticlesTransforms passes the
// column number as the index, so the parent's children must stand in the order of _soaps.
eng::Transform* Anchor(const eng::Ref<eng::GameObject>& soapParent, int index) {
    if (!soapParent || soapParent->transform().childCount() <= index) return nullptr;
    return soapParent->transform().GetChild(index);
}

// Moves the effect's parent and leaves the effect's own local offset as it is. An unset effect, or
// one without a parent, is skipped.
void SetParentLocalPosition(const eng::Ref<eng::ParticleSystem>& effect, const glm::vec3& p) {
    if (effect && effect->transform().parent()) effect->transform().parent()->localPosition = p;
}

// Puts an effect at a side soap's marker (child 0), turned after the block's own yaw.
void PlaceAtMarker(const eng::Ref<eng::ParticleSystem>& effect,
                   const eng::Ref<eng::GameObject>& side, float pitch, float extraYaw) {
    if (!effect || !side) return;
    eng::Transform& s = side->transform();
    // Read in world space, so the effect need not share a parent with the block. The block's scale
    // stretches the marker's offset, so the block must be at full size here; without a marker the
    // block's own origin serves.
    const glm::vec3 marker = s.childCount() > 0 ? s.GetChild(0)->position() : s.position();
    effect->transform().SetPosition(marker);
    // Only the block's yaw is followed: a block turned 30 with an extra 90 gives the effect a
    // local yaw of 120, with roll 0.
    effect->transform().SetLocalEulerAngles({pitch, s.localEulerAngles().y + extraYaw, 0.0f});
}

void PlaceColumnEffects(const Soaps& soap) {
    const auto& right = soap.SideSoaps[0];
    const auto& left = soap.SideSoaps[1];
    PlaceAtMarker(soap.BubblesParticles[1], right, -90.0f, 0.0f);
    PlaceAtMarker(soap.BubblesParticles[2], left, -90.0f, 0.0f);
    PlaceAtMarker(soap.SoapParticles[0], right, 0.0f, 90.0f);
    PlaceAtMarker(soap.SoapParticles[1], left, 0.0f, 90.0f);
}

void SetShapeScale(const eng::Ref<eng::ParticleSystem>& effect, const glm::vec3& scale) {
    if (effect) effect->shape.scale = scale;
}

}  // namespace

// Must run before SetParticlesTransforms, as in SetSqueegee, because that reads the positions
// written here.
void PlayerController::SetSoapTransforms() {
    eng::Transform& parent = _soapParent->transform();
    // Only height and depth are set; x stays as it was.
    parent.localPosition = {parent.localPosition.x, 0.5f, CurrentSqueegee().SoapsParentPosZ};
    for (int c = 0; c < 2; ++c) {
        const CollectingSoap& L = CurrentSqueegee().CollectingSoaps[c];
        _soaps[c].SideSoaps[0]->transform().localPosition = L.RightSoapPos;
        _soaps[c].SideSoaps[1]->transform().localPosition = L.LeftSoapPos;
    }
}

void PlayerController::SetParticlesTransforms() {
    const auto& L = CurrentSqueegee().CollectingSoaps;
    const glm::vec3 parentPos = _soapParent->transform().localPosition;
    if (_particlesParent)
        _particlesParent->transform().localPosition = {parentPos.x, 0.6f, parentPos.z};

    // Has to come before PlaceColumnEffects for the same column: SoapParticles[0] is moved here
    // through its parent, and doing that afterwards would carry it off the marker it was put on.
    auto placeColumnAnchors = [this](int c) {
        eng::Transform* anchor = Anchor(_soapParent, c);
        Soaps& soap = _soaps[c];
        if (anchor) {
            SetParentLocalPosition(soap.SoapParticles[0], anchor->localPosition);
            SetParentLocalPosition(soap.BubblesParticles[0], anchor->localPosition);
        }
        if (soap.BubblesParticles[0])
            soap.BubblesParticles[0]->transform().localPosition =
                soap.MidSoap->transform().localPosition;
    };

    placeColumnAnchors(0);
    // Full size for the moment, so that the markers read in PlaceColumnEffects lie where the grown
    // blocks have them.
    _soaps[0].MidSoap->transform().localScale = L[0].MidSoapScale;
    _soaps[1].MidSoap->transform().localScale = L[1].MidSoapScale;
    for (auto& side : _soaps[0].SideSoaps) side->transform().localScale = L[0].SideSoapsScale;
    for (auto& side : _soaps[1].SideSoaps) side->transform().localScale = L[1].SideSoapsScale;
    PlaceColumnEffects(_soaps[0]);
    placeColumnAnchors(1);
    PlaceColumnEffects(_soaps[1]);

    // Zero only after both columns are placed; any earlier and a marker would collapse onto its
    // block's origin.
    for (int c = 0; c < 2; ++c) _soaps[c].MidSoap->transform().localScale = glm::vec3(0.0f);
    for (int c = 0; c < 2; ++c)
        for (auto& side : _soaps[c].SideSoaps) side->transform().localScale = glm::vec3(0.0f);

    for (int c = 0; c < 2; ++c) {
        // Taken from the tier's layout, since the blocks themselves now have scale zero.
        SetShapeScale(_soaps[c].BubblesParticles[0], L[c].MidSoapScale);
        SetShapeScale(_soaps[c].BubblesParticles[1], L[c].SideSoapsScale);
        SetShapeScale(_soaps[c].BubblesParticles[2], L[c].SideSoapsScale);
    }

    EX_GameManager* gm = EX_GameManager::Instance();
    for (int c = 0; c < int(_soaps.size()); ++c) {
        // The column number ends each name, so the two columns never use the same one: column 1
        // gives PlayerBubblesBurst21 and PlayerBubblesBurst31.
        const std::string digit = std::to_string(c);
        Soaps& soap = _soaps[c];
        gm->DoParticleBurst(soap.BubblesParticles[1], 0.0f, 0.0f, "PlayerBubblesBurst2" + digit);
        gm->DoParticleBurst(soap.BubblesParticles[2], 0.0f, 0.0f, "PlayerBubblesBurst3" + digit);
        gm->DoParticleRate(soap.SoapParticles[0], 0.0f, 0.0f, "PlayerSoapRate1" + digit);
        gm->DoParticleRate(soap.SoapParticles[1], 0.0f, 0.0f, "PlayerSoapRate2" + digit);
    }
}

void PlayerController::SetParticleSimulationSpeed(eng::ParticleSystem* particle, float value) {
    if (particle) particle->main.simulationSpeed = value;
}
