#pragma once
// Drives the progress bar under the level label: every frame, how far the player
// has come from where it started towards the finish, through the UI manager's
// UpdateProgressBar. Nothing else reads it; the bar only shows.
#include "platform/core/Component.h"

class LevelProgress : public eng::Component {
  public:
    void OnFrame() override;

  private:
    bool started_ = false;
    float startZ_ = 0.0f;
};
