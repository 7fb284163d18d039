#pragma once
// The camera the scene is seen through: a perspective view from its object's
// transform (looking along +z, left-handed). The main camera is the first
// active object tagged "MainCamera"; without a Camera component on it the
// defaults below apply. The renderer reads it (render/CameraView.h).
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"

namespace eng {

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.55f, 0.80f, 0.98f, 1.0f};

    static void Describe(Fields<Camera>& f);
};

}  // namespace eng
