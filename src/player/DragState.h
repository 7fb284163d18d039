#pragma once
// The drag that steers the player: where the pointer was last frame and this
// frame's drag in screen fractions (the old x less the new one, within 0.05
// either way; y is kept and moves nothing). Only the player's input step and
// the stops (knock-back, wall, finish) change it.
#include <algorithm>
#include <glm/glm.hpp>

class DragState {
  public:
    const glm::vec3& Delta() const { return delta_; }

    // The finger goes down here: the next drag starts from it.
    void Press(const glm::vec3& at) { last_ = at; }
    // The finger is now here: the drag since last frame.
    void Follow(const glm::vec3& at) {
        delta_ = {std::clamp(last_.x - at.x, -0.05f, 0.05f), last_.y - at.y, 0.0f};
        last_ = at;
    }
    // A held steering key drags this much.
    void Keys(float drag) { delta_ = {drag, 0.0f, 0.0f}; }
    // Nothing drags (the finger or the keys let go, or the player was stopped).
    void Stop() { delta_ = glm::vec3(0.0f); }

  private:
    glm::vec3 last_{0.0f};
    glm::vec3 delta_{0.0f};
};
