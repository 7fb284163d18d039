#pragma once
// The player's stack as it stood when it met a dirt ground: the side and mid
// block sizes of both columns and the stack's soap amount. Cleaning shrinks the
// stack in proportion to what is left of that amount.
#include <glm/glm.hpp>

class DirtSnapshot {
  public:
    // Columns 0 and 1: a side block's size and the mid block's size, then the amount.
    void Take(const glm::vec3& side0, const glm::vec3& side1, const glm::vec3& mid0,
              const glm::vec3& mid1, float amount) {
        side_[0] = side0;
        side_[1] = side1;
        mid_[0] = mid0;
        mid_[1] = mid1;
        amount_ = amount;
    }
    float Amount() const { return amount_; }
    const glm::vec3& SideSize(int column) const { return side_[column]; }
    const glm::vec3& MidSize(int column) const { return mid_[column]; }
    // `amount` over the snapshot's; 0 when the snapshot held no soap (or no number).
    float Ratio(float amount) const { return amount_ > 0.0f ? amount / amount_ : 0.0f; }

  private:
    glm::vec3 side_[2]{glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 mid_[2]{glm::vec3(0.0f), glm::vec3(0.0f)};
    float amount_ = 0.0f;
};
