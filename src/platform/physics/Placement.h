#pragma once
// Where a collider's local shape lands in the world: the transform's world
// rotation and (absolute) world scale, and a local point taken to world space.
#include <glm/glm.hpp>

#include "platform/core/Transform.h"

namespace eng {

struct Placement {
    glm::mat3 rotation{1.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 point{0.0f};

    Placement(const Transform& t, const glm::vec3& localPoint)
        : rotation(glm::mat3_cast(glm::normalize(t.rotation()))),
          scale(glm::abs(t.lossyScale())),
          point(t.TransformPoint(localPoint)) {}
};

}  // namespace eng
