#pragma once
// Base level asset: one entry of the level catalogue, stored outside any scene.
#include "platform/assets/DataAsset.h"

class Level : public eng::DataAsset {
  public:
    // Builds the level in the scene; the base level has nothing to build.
    virtual void InitiliazeLevel() {}
};
