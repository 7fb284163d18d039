#pragma once
// The view the renderer draws a frame through: the main camera's pose and
// lens (media/Camera.h) made into matrices for a target's aspect.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

// What the renderer needs of the main camera for one frame.
struct CameraView {
    glm::vec3 position{0.0f, 5.0f, -8.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec4 background{0.55f, 0.80f, 0.98f, 1.0f};
    float fieldOfView = 60.0f;
    // The height of the target drawn into, in pixels (0: not known, and round
    // meshes draw in full detail).
    int pixelHeight = 0;
    bool found = false;  // a "MainCamera" object was in the scene
};

// The view of the main camera for a target of the given aspect (width / height).
CameraView MainCameraView(float aspect);
// The view from an explicit pose (render tests, tools).
CameraView MakeCameraView(const glm::vec3& position, const glm::quat& rotation, float fieldOfView,
                          float nearPlane, float farPlane, float aspect);

// The same view with the camera moved by `offset` (world units): a shake drawn over it.
void ShakeView(CameraView& view, const glm::vec3& offset);

}  // namespace eng
