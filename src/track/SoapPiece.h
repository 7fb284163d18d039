#pragma once
// A blob of soap that a filled bucket spills down the track; the wall sections
// and the finish catch it and take its amount.
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"

class SoapPiece : public eng::Component {
  public:
    // Amount of soap carried, in the units of a bucket's fill rate.
    float SoapAmount = 0.0f;

    static void Describe(eng::Fields<SoapPiece>& f);
};
