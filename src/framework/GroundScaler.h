#pragma once
// Tiles a ground strip's texture along its length: one repeat per 15.182428
// units of z scale, mirrored, on the strip's own copy of its material.
#include "platform/core/Component.h"

class GroundScaler : public eng::Component {
  public:
    void OnStart() override;
};
