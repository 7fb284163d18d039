#pragma once
// The textures a material can name as its main texture ("track_tiles",
// "hazard_stripes", "checker"), made in code once per GL context: the game
// ships no image files. Each is white-based so that the material colour tints it.
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/GlHandle.h"

namespace eng {

// The built-in texture a material's main texture names; White for any other name.
DrawTexture BuiltinTextureNamed(const std::string& name);

// The track tiles' grey at (u, v) of one repeat, each in 0..1: four tiles
// across and six along, light grout lines and a faint shade per tile. Baked
// into a texture for the draws that also carry a paint mask; the mesh pass's
// tile program works out the same pattern per pixel (kMeshFragment's TILES).
float TrackTileShade(float u, float v);
constexpr int kTrackTileTexels = 256;  // the baked texture's size, the grout's unit

class BuiltinTextures {
  public:
    void Init();
    void Release();
    // The GL texture of a built-in pattern, 0 for the others.
    GLuint Find(DrawTexture t) const;

  private:
    GlTexture tiles_, stripes_, checker_;
};

}  // namespace eng
