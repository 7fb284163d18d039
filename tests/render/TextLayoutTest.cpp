/*
 * Checks the path from a UTF-8 string to placed glyph quads: decoding to code points, filling the
 * distance-field atlas from the default font file, then aligning and wrapping text with that
 * atlas. The glyph coverage test and the layout tests share one loaded atlas, so glyphs added by
 * one stay for the next in the same process. The tests that overflow an atlas or drop its file
 * pages load their own, which keeps those effects out of the shared one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

using namespace eng;

namespace {

// Loads once, on the first call, through the initialiser of the static flag. The expectation
// stands outside it, so after a failed load every caller fails, not just the first.
FontAtlas& GameFont() {
    static FontAtlas font;
    static bool loaded = [] {
        std::string err;
        return font.Load(FontAtlas::FindDefaultFont(), &err);
    }();
    EXPECT_TRUE(loaded);
    return font;
}

TEST(FontAtlasTest, DecodesUtf8IncludingBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // Each byte that can't be decoded becomes its own U+FFFD: the cut-off three-byte sequence E5
    // 85 gives two. The literal after \xFF is split because a hex escape would take the following
    // b as another digit.
    const Case cases[] = {
        {"A b", {'A', ' ', 'b'}},
        {"关卡 ", {0x5173, 0x5361, ' '}},
        {"\xC3\xA9", {0xE9}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"a\xFF"
         "b",
         {'a', 0xFFFD, 'b'}},
        {"\xE5\x85", {0xFFFD, 0xFFFD}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.codepoints) << c.text;
}

TEST(FontAtlasTest, TheGameFontHasEveryChineseCharacterTheGameShows) {
    FontAtlas& font = GameFont();
    for (uint32_t cp : DecodeUtf8("关卡等级力量尺寸磅0123456789$KMB.+-x"))
        EXPECT_TRUE(font.HasGlyph(cp)) << "U+" << std::hex << cp;
    const FontAtlas::Glyph g = font.Get(0x5173);  // 关
    EXPECT_TRUE(g.inAtlas);
    EXPECT_GT(g.width, 20);
    EXPECT_GT(g.advance, 30.0f);
    // The distance field is inside (> 128) somewhere and outside at the border.
    int inside = 0;
    // The atlas is one byte per texel in rows of kAtlasSize, so a glyph's rows are not contiguous
    // and each texel is indexed from the glyph's corner.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            inside +=
                font.pixels()[size_t(g.y + y) * FontAtlas::kAtlasSize + size_t(g.x + x)] > 128;
    EXPECT_GT(inside, 50);
    EXPECT_LT(font.pixels()[size_t(g.y) * FontAtlas::kAtlasSize + size_t(g.x)], 100);
}

TEST(FontAtlasTest, AFullAtlasStartsOverAndStillServesNewGlyphs) {
    FontAtlas font;
    std::string err;
    ASSERT_TRUE(font.Load(FontAtlas::FindDefaultFont(), &err)) << err;
    const uint32_t generation = font.generation();
    // Some thousand CJK ideographs do not fit a 1024 x 1024 atlas at this size.
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 1200; ++cp) font.Get(cp);
    EXPECT_GT(font.generation(), generation);
    // U+5173 lies inside the range just requested (0x373 past its start), so it must be served
    // whether or not the restart dropped it.
    EXPECT_TRUE(font.Get(0x5173).inAtlas);
}

// Resident kilobytes of this process's mappings of `path` (from /proc/self/smaps).
long ResidentKbOf(const std::string& path) {
    // A mapping's header line has its first '-' before the first space and its first ':' after it,
    // unlike "Rss: 12 kB". The header decides whether the Rss lines below it count, and several
    // mappings of the file add up.
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        if (line.find('-') < line.find(' ') && line.find(':') > line.find(' '))
            inside = line.size() >= path.size() &&
                     line.compare(line.size() - path.size(), path.size(), path) == 0;
        else if (inside && line.rfind("Rss:", 0) == 0)
            kb += std::stol(line.substr(4));
    }
    return kb;
}

// The pixels of a glyph's box in the atlas.
std::vector<uint8_t> GlyphPixels(const FontAtlas& font, const FontAtlas::Glyph& g) {
    std::vector<uint8_t> out;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            out.push_back(font.pixels()[size_t(g.y + y) * FontAtlas::kAtlasSize + size_t(g.x + x)]);
    return out;
}

TEST(FontAtlasTest, TheFontFilesPagesGoOnceGlyphsAreInAndReadBackTheSame) {
    // smaps lists resolved paths, so a symlink's own name would match no mapping.
    const std::string path = std::filesystem::canonical(FontAtlas::FindDefaultFont()).string();
    FontAtlas font, fresh;
    std::string err;
    ASSERT_TRUE(font.Load(path, &err)) << err;
    ASSERT_TRUE(fresh.Load(path, &err)) << err;
    // Both atlases map the same file and are counted together; pages left from loading this one
    // would blur the drop measured on the other.
    fresh.ReleaseFilePages();
    // These 67 glyphs end at U+4EC6, short of the four compared below, so those must be read from
    // the file after the drop.
    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 200; cp += 3) font.Get(cp);
    const long before = ResidentKbOf(path);
    ASSERT_GT(before, 64) << "glyphs read from the mapped file";
    font.ReleaseFilePages();
    EXPECT_LT(ResidentKbOf(path), before / 4);
    // Read again after the drop, a glyph comes out as from an atlas that never dropped.
    for (uint32_t cp : DecodeUtf8("关卡等级")) {
        const FontAtlas::Glyph& a = font.Get(cp);
        const FontAtlas::Glyph& b = fresh.Get(cp);
        ASSERT_TRUE(a.inAtlas && b.inAtlas);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.advance, b.advance);
        // The two atlases were filled differently, so the glyph's texels are compared rather than
        // its position.
        EXPECT_EQ(GlyphPixels(font, a), GlyphPixels(fresh, b)) << "U+" << std::hex << cp;
    }
    EXPECT_GT(ResidentKbOf(path), 0) << "the file is still mapped and read";
}

TEST(TextLayoutTest, AlignsTheBlockInsideTheBox) {
    FontAtlas& font = GameFont();
    const glm::vec2 box(400, 200);
    struct Case {
        TextAlignment alignment;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{TextAlignment::UpperLeft, 0, 0},  {TextAlignment::MiddleCenter, 1, 1},
                          {TextAlignment::LowerRight, 2, 2}, {TextAlignment::UpperRight, 2, 0},
                          {TextAlignment::LowerLeft, 0, 2},  {TextAlignment::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        TextLayoutResult r = LayoutText(font, "关卡 7", 40.0f, box, c.alignment);
        // Four characters but three quads: the space draws nothing.
        ASSERT_EQ(r.quads.size(), 3u);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (auto& q : r.quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
        // Compares twice the centre, lo.x + hi.x. On the left this reduces to 2 * lo.x near 0, on
        // the right to 2 * hi.x near 800, so the tolerance of 20 allows 10 units at the edge.
        const float wantX = c.column == 0   ? hi.x - lo.x
                            : c.column == 1 ? box.x
                                            : 2 * box.x - (hi.x - lo.x);
        EXPECT_NEAR(cx * 2, wantX, 20.0f);
        // y grows upwards here: a top row has its centre above 150 of 200.
        EXPECT_TRUE(c.row == 0 ? cy > 150 : c.row == 1 ? std::abs(cy - 100) < 15 : cy < 50) << cy;
        // Quads reach past the ink by the distance field's padding.
        EXPECT_GE(lo.x, -6.0f);
        EXPECT_LE(hi.x, box.x + 6.0f);
    }
}

TEST(TextLayoutTest, WrapsAtTheBoxWidthAndAtLineBreaks) {
    FontAtlas& font = GameFont();
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"money 100", 1000.0f, 1},
        {"money 100", 120.0f, 2},         // breaks at the space
        {"等级等级等级等级", 100.0f, 4},  // two characters of 40 fit in 100
        {"a\nb\nc", 1000.0f, 3},
        {"", 100.0f, 0},
        // A word wider than the box is made smaller, never split inside.
        {"Strength", 90.0f, 1},
        {"Strength bonus", 90.0f, 2},
    };
    for (const Case& c : cases) {
        TextLayoutResult r =
            LayoutText(font, c.text, 40.0f, {c.width, 100.0f}, TextAlignment::UpperLeft);
        EXPECT_EQ(r.lines, c.lines) << c.text;
        // For "Strength" the line count alone would also pass if the word overflowed; the extent
        // shows that it was shrunk.
        if (c.lines > 0 && c.width < 1000.0f) {
            EXPECT_LE(r.extent.x, c.width + 0.5f) << c.text;
        }
    }
    // Bigger type, bigger glyphs.
    TextLayoutResult small = LayoutText(font, "8", 20.0f, {100, 100}, TextAlignment::MiddleCenter);
    TextLayoutResult big = LayoutText(font, "8", 60.0f, {100, 100}, TextAlignment::MiddleCenter);
    ASSERT_EQ(small.quads.size(), 1u);
    ASSERT_EQ(big.quads.size(), 1u);
    // Quad heights include the padding, so that has to scale with the type too for 60 over 20 to
    // come out near 3.
    EXPECT_NEAR(
        (big.quads[0].max.y - big.quads[0].min.y) / (small.quads[0].max.y - small.quads[0].min.y),
        3.0f, 0.2f);
}

}  // namespace
