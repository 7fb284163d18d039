/*
 * Checks the atlas's glyph distance fields against stb_truetype's own, pixel by pixel, then checks
 * MakeDistanceField alone on outlines small enough to work out by hand. The first test opens the
 * font file that the atlas loads, asks stb for a reference field per character and compares size,
 * offset and pixels with the atlas's glyph. Both sides must use the same pixel height and padding,
 * so these come from FontAtlas's constants.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/GlyphDistanceField.h"

// The reference: stb_truetype's own distance fields, from this file's own copy.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

using namespace eng;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers check for that
// themselves.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every character the texts can show, and printable ASCII.
std::set<uint32_t> GameCharacters() {
    std::set<uint32_t> out;
    for (uint32_t c = 0x21; c < 0x7F; ++c) out.insert(c);
    for (const char* table : {"en", "zh"}) {
        const std::vector<unsigned char> bytes =
            ReadFile(std::string(SUDSRUN_ASSETS_DIR) + "/texts/" + table + ".json");
        // EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_FALSE(bytes.empty()) << table;
        const std::string text(bytes.begin(), bytes.end());
        // The whole JSON text is decoded, keys and punctuation included; the set folds repeats,
        // and spaces, newlines and control codes are dropped.
        for (uint32_t c : DecodeUtf8(text))
            if (c > 0x20) out.insert(c);
    }
    return out;
}

TEST(GlyphDistanceFieldTest, EveryGameGlyphMatchesStbByteForByte) {
    const std::string path = FontAtlas::FindDefaultFont();
    ASSERT_FALSE(path.empty()) << "no font";
    // stb keeps a pointer into these bytes and copies nothing, so `font` must outlive `info`.
    const std::vector<unsigned char> font = ReadFile(path);
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)));
    const float scale = stbtt_ScaleForPixelHeight(&info, FontAtlas::kBasePixels);
    // With the edge at 128, the value falls to 0 exactly kPadding pixels outside the outline.
    const float distScale = 128.0f / float(FontAtlas::kPadding);

    FontAtlas atlas(true);
    std::string error;
    ASSERT_TRUE(atlas.Load(path, &error)) << error;
    int drawn = 0;
    for (uint32_t c : GameCharacters()) {
        // Index 0 means that the font lacks the character, so there is no reference to compare
        // with.
        if (stbtt_FindGlyphIndex(&info, int(c)) == 0) continue;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* want = stbtt_GetCodepointSDF(&info, scale, int(c), FontAtlas::kPadding, 128,
                                                    distScale, &w, &h, &xoff, &yoff);
        const FontAtlas::Glyph& g = atlas.Get(c);
        ASSERT_EQ(g.inAtlas, want != nullptr) << "U+" << std::hex << c;
        if (!want) continue;
        ++drawn;
        EXPECT_EQ(g.width, w) << "U+" << std::hex << c;
        EXPECT_EQ(g.height, h) << "U+" << std::hex << c;
        EXPECT_EQ(g.offsetX, float(xoff)) << "U+" << std::hex << c;
        EXPECT_EQ(g.offsetY, float(yoff)) << "U+" << std::hex << c;
        int differ = 0;
        // Only fields of equal size can be compared: `want` is packed in rows of w, while the
        // atlas's rows are kAtlasSize apart.
        if (g.width == w && g.height == h)
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    differ += atlas.pixels()[size_t(g.y + row) * FontAtlas::kAtlasSize +
                                             size_t(g.x + col)] != want[row * w + col];
        EXPECT_EQ(differ, 0) << "U+" << std::hex << c << " differs in " << std::dec << differ
                             << " of " << w * h << " pixels";
        stbtt_FreeSDF(want, nullptr);
    }
    // Without this, a font that covers almost none of the characters would pass by skipping them.
    EXPECT_GT(drawn, 100) << "the font covers the game's texts";
}

TEST(GlyphDistanceFieldTest, OutlinesOfNoAreaOrNoEdgesGiveTheirBoxAtTheEnds) {
    using Kind = OutlineVertex::Kind;
    // An empty box: no field at all.
    EXPECT_EQ(MakeDistanceField({}, 3, 3, 3, 9, 1.0f, 2, 128, 64.0f).width, 0);
    // A square's contour, 4 x 4 pixels at scale 1 (font units y up, bitmap y down).
    const std::vector<OutlineVertex> square = {{Kind::Move, 0, 0, 0, 0},
                                               {Kind::Line, 4, 0, 0, 0},
                                               {Kind::Line, 4, 4, 0, 0},
                                               {Kind::Line, 0, 4, 0, 0},
                                               {Kind::Line, 0, 0, 0, 0}};
    const DistanceField f = MakeDistanceField(square, 0, -4, 4, 0, 1.0f, 3, 128, 64.0f);
    // 4 pixels of square and 3 of padding on both sides: 4 + 2 * 3 = 10.
    ASSERT_EQ(f.width, 10);
    ASSERT_EQ(f.height, 10);
    EXPECT_EQ(f.left, -3);
    EXPECT_EQ(f.top, -7);
    // Pixel (x, y) is sampled at its centre: (4, 4) lies at 4 - 3 + 0.5 = 1.5 from the left side,
    // hence 128 + 64 * 1.5 = 224.
    auto at = [&f](int x, int y) { return int(f.pixels[size_t(y * f.width + x)]); };
    EXPECT_EQ(at(0, 0), 0) << "a corner 3 pixels off the square is beyond the reach";
    EXPECT_EQ(at(4, 4), 224) << "half a pixel and more inside: 128 + 64 * 1.5";
    EXPECT_EQ(at(3, 4), 160) << "half a pixel inside the left side";
    EXPECT_EQ(at(2, 4), 96) << "half a pixel outside it";
    // Only a move: no edge, so every pixel is outside and out of reach.
    const DistanceField none =
        MakeDistanceField({{Kind::Move, 0, 0, 0, 0}}, 0, -4, 4, 0, 1.0f, 1, 128, 64.0f);
    // 4 + 2 * 1 = 6 pixels a side, so 36 in all.
    ASSERT_EQ(none.pixels.size(), 36u);
    for (uint8_t p : none.pixels) EXPECT_EQ(p, 0);
}

}  // namespace
