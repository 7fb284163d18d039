/*
 * Binds four field names to the Camera members that hold them, so settings can be reached by name.
 */
#include "platform/media/Camera.h"

#include "platform/assets/Registry.h"

namespace eng {

void Camera::Describe(Fields<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane)
        .Add("backgroundColor", &Camera::backgroundColor);
}

}  // namespace eng
