#include "framework/GroundScaler.h"

#include "platform/assets/Registry.h"
#include "platform/media/Renderer.h"

void GroundScaler::OnStart() {
    eng::Renderer* renderer = GetComponent<eng::Renderer>();
    if (!renderer) return;
    const float length = transform().lossyScale().z;
    // Own copy: other strips sharing the material keep their tiling.
    eng::MaterialPtr material = renderer->material();
    material->mainTextureScale = {0.95f, length / -15.182428f};
    ++material->version;
}
