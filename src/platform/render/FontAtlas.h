#pragma once
// Glyphs of one TrueType font (a .ttf, or the first face of a .ttc), read with
// stb_truetype, rasterised on demand as signed distance fields (stb's, made by
// GlyphDistanceField) into one atlas, so that
// any text size draws crisp from the same pixels. CPU side only: the UI pass
// copies new glyphs to its texture, and keeps no copy of the whole atlas here.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class FontAtlas {
  public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBasePixels = 48.0f;  // glyphs are rasterised at this line height
    static constexpr int kPadding = 6;           // distance field reach, in atlas pixels

    struct Glyph {
        bool inAtlas = false;  // false for blanks (space) and characters the font lacks
        int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, y down
        // From the pen on the baseline to the bitmap's top-left, at kBasePixels (y down).
        float offsetX = 0, offsetY = 0;
        float advance = 0;  // at kBasePixels
    };

    // A glyph's distance field waiting to be copied to the caller's texture.
    struct PendingGlyph {
        int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, y down
        std::vector<uint8_t> pixels;              // width x height, one byte each
    };

    // `keepPixels`: the whole atlas stays in memory (pixels()), for drawing on
    // the CPU. Without it, new glyphs wait in TakePending() instead and the
    // atlas lives only where the caller copies them (a megabyte saved).
    explicit FontAtlas(bool keepPixels = true);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads a font file; false with the reason in *error.
    bool Load(const std::string& path, std::string* error);
    bool loaded() const { return loaded_; }
    // The font the game uses: $SUDSRUN_FONT, else the CJK font the install step
    // brings, else a Latin fallback. Empty if none is found.
    static std::string FindDefaultFont();

    // The glyph of a code point, rasterised now if it is new. When the atlas is
    // full it starts over (generation() changes), so take glyphs afresh each frame.
    const Glyph& Get(uint32_t codepoint);
    bool HasGlyph(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;  // at kBasePixels
    float ascent() const { return ascent_; }             // at kBasePixels, up
    float descent() const { return descent_; }           // at kBasePixels, negative
    float lineGap() const { return lineGap_; }

    // Lets the system drop the pages of the font file read so far (a CJK font
    // is megabytes; each glyph read brings in pages around it): they come back
    // from the file on the next read. Call once new glyphs are in the atlas.
    void ReleaseFilePages();

    // kAtlasSize^2, one byte each; empty for an atlas that does not keep its pixels.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The glyphs rasterised since the last call (none for an atlas that keeps its
    // pixels). After a start-over only those since it: the rest of the atlas is empty.
    std::vector<PendingGlyph> TakePending();
    // Bumped whenever pixels change; the GPU copy follows it.
    uint64_t version() const { return version_; }
    uint32_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }

  private:
    bool Place(int w, int h, int& x, int& y);
    void Reset();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    bool keepPixels_ = true;
    std::vector<uint8_t> pixels_;
    std::vector<PendingGlyph> pending_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t version_ = 0;
    uint32_t generation_ = 0;
};

// Code points of UTF-8 text; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace eng
