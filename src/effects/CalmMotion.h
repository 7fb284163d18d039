#pragma once
// What reduced motion leaves out of the drawn effects, the game itself kept as
// it was: an effect's flying pieces (the confetti, a star's sparks) and a burst
// (the upgrade's) are there but hidden, and a label over the player keeps the
// size and place it showed at while the player grows under it. Each does
// nothing with reduced motion off.
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"

namespace eng {
class GameObject;
}

namespace CalmMotion {

// Hides every piece (child) of `effect`.
void HidePieces(eng::GameObject* effect);
// Hides `burst` itself; it lives out its time unseen.
void HideBurst(eng::GameObject* burst);
// Keeps `label`, a child of something that may grow, at the size and place it has now.
void KeepSteady(eng::GameObject* label);

}  // namespace CalmMotion

// Undoes the growth of its parent since it was added: the object keeps the
// world size and offset it had then. CalmMotion::KeepSteady adds it.
class SteadyUnderGrowth : public eng::Component {
  public:
    void OnFrame() override;
    void Hold();  // takes the present parent scale and local pose as the ones to keep

  private:
    float parentScale_ = 1.0f;
    glm::vec3 localPosition_{0.0f};
    glm::vec3 localScale_{1.0f};
};
