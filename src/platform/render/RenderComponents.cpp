/*
 * Ties the name "Camera" to the Camera type for component lookup.
 */
#include "platform/render/RenderComponents.h"

#include "platform/assets/Registry.h"
#include "platform/render/Camera.h"

namespace eng {

void RegisterRenderComponents() {
    RegisterComponent<Camera>("Camera");
}

}  // namespace eng
