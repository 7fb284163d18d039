#pragma once
// Draws the particles of the ParticleSystem on the same object, as camera-facing
// quads or as copies of a mesh, with the renderer's material.
#include "platform/media/Mesh.h"
#include "platform/media/Renderer.h"

namespace eng {

enum class ParticleRenderMode { Billboard, Stretch, Mesh };
template <>
struct EnumNames<ParticleRenderMode> {
    static constexpr const char* names[] = {"Billboard", "Stretch", "Mesh"};
};

class ParticleSystemRenderer : public Renderer {
  public:
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    MeshPtr mesh;  // for Mesh mode
    static void Describe(Fields<ParticleSystemRenderer>& f);
};

}  // namespace eng
