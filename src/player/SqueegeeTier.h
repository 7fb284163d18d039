#pragma once
// The player's squeegee tier as a run goes: the active tier (a copy of one of
// the designer's tiers, or of a wall's) and the experience that size gathers
// towards the next one. Only the player's tier operations change it.
#include <vector>

#include "player/Squeegees.h"

class SqueegeeTier {
  public:
    const Squeegees& Current() const { return current_; }
    // The index of the active tier among `tiers` (found by equality), -1 if none.
    int IndexIn(const std::vector<Squeegees>& tiers) const {
        for (int i = 0; i < int(tiers.size()); ++i)
            if (tiers[size_t(i)] == current_) return i;
        return -1;
    }
    // Makes `tier` the active one; the experience stays as it is.
    void Take(const Squeegees& tier) { current_ = tier; }

    float Experience() const { return exp_; }
    void AddExperience(float exp) { exp_ += exp; }
    // A new tier was reached: its experience starts from nothing.
    void ResetExperience() { exp_ = 0.0f; }
    // Experience as a test or a cheat sets it.
    void SetExperience(float exp) { exp_ = exp; }

  private:
    Squeegees current_;
    float exp_ = 0.0f;
};
