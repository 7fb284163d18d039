#pragma once
// The GPU copies of the paint masks the frame shows, one red-channel texture per
// painted PaintableTexture, uploaded again only when its mask's version moves.
// Masks with no paint yet need no texture (they would blend nothing), so a
// level's untouched grounds cost neither a texture nor the mask's bytes.
#include <cstdint>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/media/PaintableTexture.h"
#include "platform/render/GlHandle.h"

namespace eng {

class PaintMaskTextures {
  public:
    // Call before the frame's first TextureFor.
    void BeginFrame();
    // The texture of `paint`'s mask, current with its version; 0 when nothing is painted.
    GLuint TextureFor(const PaintableTexture& paint);
    // Frees the textures of masks the frame did not ask for.
    void EndFrame();
    void Clear() { masks_.clear(); }
    size_t size() const { return masks_.size(); }

  private:
    struct Entry {
        Ref<const PaintableTexture> owner;
        uint64_t version = ~0ull;
        int width = 0, height = 0;
        GlTexture texture;
        bool seen = false;
    };
    std::unordered_map<const PaintableTexture*, Entry> masks_;
};

}  // namespace eng
