#pragma once
// Presses a groove into the soap-ground mesh under the squeegee's brushes: each
// physics step in contact with a soap ground, the nearest vertex below moves 1 %
// of the way down toward a height of -0.1.
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/physics/LayerMask.h"

class PaintSpheres : public eng::Component {
  public:
    // Copied from the player's SoapGroundLayer at start.
    eng::LayerMask _soapGroundLayer;

    void OnStart() override;
    void OnTriggerStay(eng::Collider& other) override;
    // Moves one vertex of the ground under this object.
    void MeshDeformation();

    static void Describe(eng::Fields<PaintSpheres>& f);
};
