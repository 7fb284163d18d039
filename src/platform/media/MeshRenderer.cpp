/*
 * Registers the inherited Renderer fields first, then the shadow switch.
 */
#include "platform/media/MeshRenderer.h"

#include "platform/assets/Registry.h"

namespace eng {

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.Base<Renderer>();
    f.Add("castShadows", &MeshRenderer::castShadows);
}

}  // namespace eng
