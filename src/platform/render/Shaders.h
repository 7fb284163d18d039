#pragma once
// GLSL ES 3.00 sources of the renderer's programs (valid WebGL 2 shaders).

namespace eng::shaders {

// Lit meshes, instanced: a soft toon ramp over half-Lambert light with a sky
// tint, a rim and distance fog towards the background, lit per vertex.
extern const char* kMeshVertex;
extern const char* kMeshFragment;
// Camera-facing particle quads, instanced, with a soft round falloff.
extern const char* kParticleVertex;
extern const char* kParticleFragment;
// UI quads: solid colour, a font atlas (signed distance) sample, or one of the
// built-in sprite shapes (SpriteShapes.h) tinted by the colour.
extern const char* kUiVertex;
extern const char* kUiFragment;

}  // namespace eng::shaders
