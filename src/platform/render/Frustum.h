#pragma once
// The camera's view volume as six planes, to leave out what the frame cannot
// show before anything is sent to the GPU.
#include <array>
#include <glm/glm.hpp>

#include "platform/media/Mesh.h"

namespace eng {

class Frustum {
  public:
    // The planes of a view-projection matrix (GL clip space, -w..w on every axis).
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the local box `b` under `model` lies wholly outside one
    // plane; a box it cannot rule out counts as visible.
    bool Intersects(const Bounds& b, const glm::mat4& model) const;

  private:
    std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset
};

}  // namespace eng
