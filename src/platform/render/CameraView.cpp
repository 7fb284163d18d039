/*
 * Turns a camera pose and lens into view, projection and combined matrices. MainCameraView looks
 * through the engine's tagged objects for an active one, settles pose and lens with fallbacks, and
 * hands them to MakeCameraView, which limits the lens values and builds the matrices. Nothing is
 * kept between calls, so a moved camera shows only in a newly made view.
 */
#include "platform/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Camera.h"

namespace eng {

CameraView MakeCameraView(const glm::vec3& position, const glm::quat& rotation, float fieldOfView,
                          float nearPlane, float farPlane, float aspect) {
    CameraView v;
    v.position = position;
    v.fieldOfView = fieldOfView;
    // World to camera: undo the camera's pose (scale plays no part in a view).
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    v.view = glm::inverse(pose);
    // The limits keep the projection finite: near and far both 0 become 0.001 and 0.002. The
    // fieldOfView stored above stays unclamped.
    float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
    nearPlane = glm::max(nearPlane, 0.001f);
    farPlane = glm::max(farPlane, nearPlane * 2.0f);
    v.projection =
        glm::perspectiveLH_NO(glm::radians(fov), glm::max(aspect, 0.01f), nearPlane, farPlane);
    v.viewProjection = v.projection * v.view;
    return v;
}

CameraView MainCameraView(float aspect) {
    Engine& engine = Engine::Get();
    GameObject* go = nullptr;
    for (GameObject* candidate : engine.FindWithTag("MainCamera"))
        if (candidate->activeInHierarchy()) {
            go = candidate;
            break;
        }
    const Camera* cam = nullptr;
    glm::vec3 position(0.0f, 5.0f, -8.0f);
    glm::quat rotation = EulerToQuat(glm::vec3(30.0f, 0.0f, 0.0f));
    if (go) {
        // The object's pose counts even without an enabled Camera; only the lens then falls back,
        // and found is still true.
        if (const Camera* c = go->GetComponent<Camera>(); c && c->enabled()) cam = c;
        position = go->transform().position();
        rotation = go->transform().rotation();
    }
    CameraView v = cam ? MakeCameraView(position, rotation, cam->fieldOfView, cam->nearClipPlane,
                                        cam->farClipPlane, aspect)
                       : MakeCameraView(position, rotation, 60.0f, 0.3f, 1000.0f, aspect);
    if (cam) v.background = cam->backgroundColor;
    v.found = go != nullptr;
    return v;
}

}  // namespace eng
