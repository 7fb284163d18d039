#include "platform/media/MeshRenderer.h"

#include "platform/assets/Registry.h"

namespace eng {

ENG_REGISTER_COMPONENT_AS(MeshRenderer, "MeshRenderer");

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.Base<Renderer>();
    f.Add("castShadows", &MeshRenderer::castShadows);
}

}  // namespace eng
