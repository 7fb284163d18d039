/*
 * Registers the render mode and mesh by name, after the fields that the base renderer describes
 * for itself.
 */
#include "platform/media/ParticleSystemRenderer.h"

#include "platform/assets/Registry.h"
#include "platform/media/MeshAsset.h"

namespace eng {

void ParticleSystemRenderer::Describe(Fields<ParticleSystemRenderer>& f) {
    f.Base<Renderer>();
    f.Add("renderMode", &ParticleSystemRenderer::renderMode);
    f.Add("mesh", &ParticleSystemRenderer::mesh);
}

}  // namespace eng
