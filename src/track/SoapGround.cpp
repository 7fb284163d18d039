/*
 * Dresses a ground patch to match its Type: sign text or money icon, sign material and, on
 * request, ground material, bubbles and collider. OnStart sets up just the sign part when the game
 * runs, while SetGround, registered by name in Describe, does the whole job and rebuilds the
 * collider from the MeshFilter's mesh. Both pick the sign's look through SetSignMaterial, whose
 * index order differs from the enum's. Interact hands a touched dirt patch to the player and does
 * nothing for soap.
 */
#include "track/SoapGround.h"

#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/Renderer.h"
#include "platform/physics/MeshCollider.h"
#include "player/PlayerController.h"
#include "ui/TextKeys.h"

// Callers pass 0 for Size, 1 for Strength and 2 for Dirt, so Size, whose enum value is 1, takes
// entry 0. A list too short for the index leaves the pieces as they were.
void SoapGround::SetSignMaterial(int index) {
    if (index >= int(_signMaterials.size())) return;
    for (auto& piece : _signPieces)
        if (piece)
            if (auto* r = piece->GetComponent<eng::Renderer>())
                r->SetSharedMaterial(_signMaterials[index]);
}

void SoapGround::Interact(PlayerController* player) {
    if (player && Type == SoapGroundType::Dirt) player->TakeDirtSnapshot(*this);
}

void SoapGround::OnStart() {
    switch (Type) {
        case SoapGroundType::Dirt:
            if (_signText) _signText->gameObject().SetActive(false);
            if (_moneyIcon) _moneyIcon->gameObject().SetActive(true);
            SetSignMaterial(2);
            break;
        case SoapGroundType::Strength:
            if (_signText) _signText->SetKeyed(TextKeys::kGroundStrength);
            SetSignMaterial(1);
            break;
        case SoapGroundType::Size:
            if (_signText) _signText->SetKeyed(TextKeys::kGroundSize);
            SetSignMaterial(0);
            break;
        case SoapGroundType::Null:
            break;
    }
}

void SoapGround::SetGround() {
    auto* renderer = GetComponent<eng::Renderer>();
    // A patch without a renderer drops the material here, and the rest of the setup still runs.
    auto setOwn = [renderer](const eng::MaterialPtr& m) {
        if (renderer) renderer->SetSharedMaterial(m);
    };
    switch (Type) {
        case SoapGroundType::Dirt:
            if (_signText) _signText->gameObject().SetActive(false);
            if (_moneyIcon) _moneyIcon->gameObject().SetActive(true);
            setOwn(_dirtMaterial);
            SetSignMaterial(2);
            break;
        case SoapGroundType::Strength:
            if (_signText) _signText->SetKeyed(TextKeys::kGroundStrength);
            // A one-entry list serves Size but leaves a Strength patch with the material it had.
            if (_soapGroundMaterials.size() > 1) setOwn(_soapGroundMaterials[1]);
            SetSignMaterial(1);
            break;
        case SoapGroundType::Size:
            if (_signText) _signText->SetKeyed(TextKeys::kGroundSize);
            if (!_soapGroundMaterials.empty()) setOwn(_soapGroundMaterials[0]);
            SetSignMaterial(0);
            break;
        case SoapGroundType::Null:
            break;
    }

    // Runs for a Null patch too, as do the bubbles and collider steps below.
    if (_signObject) _signObject->SetActive(_sign);

    if (_bubblesParticle) {
        if (Type == SoapGroundType::Dirt) {
            _bubblesParticle->gameObject().SetActive(false);
        } else {
            _bubblesParticle->gameObject().SetActive(true);
            // The emitter takes the patch's mesh and local scale as they are now, so a later
            // change to either needs another SetGround.
            if (auto* filter = GetComponent<eng::MeshFilter>())
                _bubblesParticle->shape.mesh = filter->sharedMesh();
            _bubblesParticle->shape.scale = transform().localScale;
        }
    }

    // The collider must follow the patch's current mesh.
    if (auto* old = GetComponent<eng::MeshCollider>()) eng::Engine::Get().DestroyImmediate(old);
    auto* fresh = gameObject().AddComponent<eng::MeshCollider>();
    if (auto* filter = GetComponent<eng::MeshFilter>()) fresh->SetMesh(filter->sharedMesh());
}

void SoapGround::Describe(eng::Fields<SoapGround>& f) {
    f.Add("Type", &SoapGround::Type)
        .Add("_sign", &SoapGround::_sign)
        .Add("_bubblesParticle", &SoapGround::_bubblesParticle)
        .Add("_signObject", &SoapGround::_signObject)
        .Add("_signText", &SoapGround::_signText)
        .Add("_moneyIcon", &SoapGround::_moneyIcon)
        .Add("_dirtMaterial", &SoapGround::_dirtMaterial)
        .Add("_soapGroundMaterials", &SoapGround::_soapGroundMaterials)
        .Add("_signMaterials", &SoapGround::_signMaterials)
        .Add("_signPieces", &SoapGround::_signPieces)
        .Method("SetGround", &SoapGround::SetGround);
}
