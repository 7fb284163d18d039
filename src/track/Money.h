#pragma once
// A money pickup: a group of coins on the track that jump onto the player one
// after another, each crediting its share of the pickup's value to the level's
// earnings. The pickup that is the last child of its parent ends the run, and
// its last coin to land wins the level.
#include <vector>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "track/I_Interactable.h"

class Money : public eng::Component, public I_Interactable {
  public:
    float _value = 0.0f;  // shared equally among the coins, before income
    std::vector<eng::Ref<eng::GameObject>>
        _moneys;  // the coins; each has an effect in its hierarchy

    // Called once when the player's trigger touches it; the collider is disabled at once.
    void Collect();
    // The player's touch: Collect.
    void Interact(PlayerController* player) override;

    static void Describe(eng::Fields<Money>& f);

  private:
    void Land(eng::GameObject* coin, int index, int count, bool end);
};
