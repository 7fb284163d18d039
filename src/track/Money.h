#pragma once
// A money pickup: a group of coins on the track that jump onto the player one
// after another, each crediting its share of the pickup's value to the level's
// earnings. The pickup that is the last child of its parent ends the run, and
// its last coin to land wins the level.
#include <vector>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Money : public eng::Component {
  public:
    float _value = 0.0f;  // shared equally among the coins, before income
    std::vector<eng::Ref<eng::GameObject>>
        _moneys;  // the coins; each has an effect in its hierarchy

    // Called once by the player's trigger on "Money"; the collider is disabled at once.
    void Collect();

    static void Describe(eng::Fields<Money>& f);

  private:
    void Land(eng::GameObject* coin, int index, int count, bool end);
};
