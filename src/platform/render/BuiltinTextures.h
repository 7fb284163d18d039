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
