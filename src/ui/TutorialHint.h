#pragma once
// The second phase's on-screen hint: shown by the player when it takes a wall,
// it hides itself again once the player has left the wall.
#include "platform/core/Component.h"

class TutorialHint : public eng::Component {
  public:
    void OnFrame() override;
};
