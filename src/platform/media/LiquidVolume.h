#pragma once
// A container of liquid that the renderer fills: `level` is the height of the
// liquid as a fraction of the container (1 is full; never clamped, so a game may
// overfill or drain below 0 and the renderer clamps only what it draws) and
// `liquidColor` its colour (RGBA).
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"

namespace eng {

class LiquidVolume : public Component {
  public:
    float level() const { return level_; }
    void SetLevel(float level) { level_ = level; }
    glm::vec4 liquidColor() const { return liquidColor_; }
    void SetLiquidColor(glm::vec4 c) { liquidColor_ = c; }
    // The level the renderer shows: clamped to 0..1.
    float VisibleLevel() const;

    static void Describe(Fields<LiquidVolume>& f);

  private:
    float level_ = 0.5f;
    glm::vec4 liquidColor_{1.0f};
};

}  // namespace eng
