#pragma once
// Painting, once per fixed step after physics: every enabled paint sphere paints
// the enabled paintable textures it overlaps. Textures are found through a grid
// over world x/z, so a step costs what the brushes cover, not how many textures
// or texels the level has.
#include <glm/glm.hpp>
#include <vector>

namespace eng {

class PaintableTexture;
class PaintSphere;

class PaintSystem {
  public:
    // One painting step (the engine runs it each fixed step, after physics).
    static void Step();
    // Drops the grid and queues every texture to be placed again (the engine does on Clear).
    static void Reset();
    // Paints a sphere (world centre and radius) into one texture with `strength`
    // 0..1, whether or not the texture is enabled; returns the texels touched.
    static int PaintInto(PaintableTexture& texture, const glm::vec3& center, float radius,
                         float strength);
    // Textures whose surface bounds come within `radius` of `center` on x/z (enabled or not).
    static std::vector<PaintableTexture*> TexturesNear(const glm::vec3& center, float radius);

    // Bookkeeping called by the components.
    static void Register(PaintableTexture* t);
    static void Unregister(PaintableTexture* t);
    static void Refresh(PaintableTexture* t);
    static void Register(PaintSphere* s);
    static void Unregister(PaintSphere* s);
};

}  // namespace eng
