/*
 * Keeps one GPU texture per painted mask, keyed by the address of its PaintableTexture. BeginFrame
 * unmarks the entries, TextureFor marks those it serves and uploads changed data, and EndFrame
 * erases the unmarked ones. A returned name therefore holds only while its mask is asked for in
 * each frame.
 */
#include "platform/render/PaintMaskTextures.h"

namespace eng {

void PaintMaskTextures::BeginFrame() {
    for (auto& [k, m] : masks_) m.seen = false;
}

GLuint PaintMaskTextures::TextureFor(const PaintableTexture& paint) {
    // Returns before marking the entry, so a mask whose paint was wiped off loses its texture at
    // EndFrame.
    if (paint.PaintedTexelCount() == 0) return 0;
    Entry& m = masks_[&paint];
    if (m.owner.Get() != &paint) {  // a new texture at a reused address
        m.owner = &paint;
        m.version = ~0ull;
    }
    m.seen = true;
    const int w = paint.maskWidth(), h = paint.maskHeight();
    if (!m.texture) {
        m.texture = GlTexture::Create();
        glBindTexture(GL_TEXTURE_2D, m.texture.id());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A zero size sends the first upload through glTexImage2D, which allocates the storage.
        m.width = m.height = 0;
    }
    if (m.version != paint.version() || m.width != w || m.height != h) {
        const std::vector<uint8_t>& data = paint.mask();
        // Keeps GL from reading past the end of the vector.
        if (data.size() >= size_t(w) * size_t(h) && w > 0 && h > 0) {
            glBindTexture(GL_TEXTURE_2D, m.texture.id());
            // Rows are tightly packed single bytes; with the default alignment of 4, a width of 5
            // would be read as 8 bytes per row.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (m.width != w || m.height != h)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE,
                             data.data());
            else
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RED, GL_UNSIGNED_BYTE,
                                data.data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            m.width = w;
            m.height = h;
        }
        m.version = paint.version();
    }
    return m.texture.id();
}

void PaintMaskTextures::EndFrame() {
    for (auto it = masks_.begin(); it != masks_.end();)
        it = it->second.seen ? std::next(it) : masks_.erase(it);
}

}  // namespace eng
