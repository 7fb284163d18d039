/*
 * Turns a label's text into textured quads. LayoutText decodes the text, shrinks the size if
 * WidestWord finds a word too wide for the box, and lets LayoutOnce break the lines in one pass
 * over the code points and then place the quads line by line. Asking the font for a glyph can
 * start the atlas over, which makes earlier texture coordinates stale, so the atlas's generation
 * is compared before and after the layout.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

namespace eng {

namespace {

// The end is exclusive, and a space or line break that the line breaks at belongs to no line.
struct Line {
    size_t begin = 0, end = 0;  // code point range
    float width = 0.0f;
};

TextLayoutResult LayoutOnce(FontAtlas& font, const std::vector<uint32_t>& cps, float fontSize,
                            glm::vec2 box, TextAlignment alignment) {
    TextLayoutResult out;
    const float scale = fontSize / FontAtlas::kBasePixels;
    // Includes the kerning with the next code point, so that widths summed from it match the pen's
    // way along the line.
    auto advanceOf = [&](size_t i) {
        float a = font.Get(cps[i]).advance * scale;
        if (i + 1 < cps.size()) a += font.Kerning(cps[i], cps[i + 1]) * scale;
        return a;
    };
    // Break into lines.
    std::vector<Line> lines;
    Line line;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0.0f};
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = advanceOf(i);
        // In a box 100 wide, a line at 95 and a letter of 10 break here. The first letter of a
        // line never does, so a very narrow box gets one letter a line rather than empty lines; a
        // space may hang over the edge.
        if (box.x > 0.0f && line.width + a > box.x + 0.01f && i > line.begin && cps[i] != ' ') {
            if (lastSpace != SIZE_MAX && lastSpace > line.begin) {
                lines.push_back({line.begin, lastSpace, widthAtSpace});
                line.begin = lastSpace + 1;
                line.width = 0.0f;
                // The letters after the space move to the new line, so their width is measured
                // anew.
                for (size_t k = line.begin; k < i; ++k) line.width += advanceOf(k);
            } else {
                lines.push_back({line.begin, i, line.width});
                line = Line{i, i, 0.0f};
            }
            lastSpace = SIZE_MAX;
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.width += a;
        line.end = i + 1;
    }
    line.end = cps.size();
    lines.push_back(line);

    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale;
    const float total = lineHeight * float(lines.size());
    const int a = int(alignment);
    // The alignment counts row by row: 5 is column 2 and row 1, right and middle.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // y runs up: with a box 100 high and 40 of text, the first line's top is at 100, 70 or 40.
    float top = row == 0 ? box.y : row == 1 ? (box.y + total) * 0.5f : total;
    const float inv = 1.0f / float(FontAtlas::kAtlasSize);
    out.lines = int(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        out.extent.x = std::max(out.extent.x, l.width);
        float pen = column == 0 ? 0.0f : column == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
        const float baseline = top - (font.ascent() * scale) - lineHeight * float(li) -
                               (lineHeight - (font.ascent() - font.descent()) * scale) * 0.5f;
        for (size_t i = l.begin; i < l.end; ++i) {
            const FontAtlas::Glyph g = font.Get(cps[i]);
            if (g.inAtlas) {
                GlyphQuad q;
                q.min = glm::vec2(pen + g.offsetX * scale,
                                  baseline - (g.offsetY + float(g.height)) * scale);
                q.max = glm::vec2(pen + (g.offsetX + float(g.width)) * scale,
                                  baseline - g.offsetY * scale);
                q.uvMin = glm::vec2(float(g.x), float(g.y)) * inv;
                q.uvMax = glm::vec2(float(g.x + g.width), float(g.y + g.height)) * inv;
                out.quads.push_back(q);
            }
            // A glyph that is not in the atlas adds no quad but still moves the pen.
            pen += advanceOf(i);
        }
    }
    out.extent.y = total;
    return out;
}

// The widest run of letters that may not break (a word of a script written with
// spaces; Chinese and the like break between any two characters, so never count).
float WidestWord(FontAtlas& font, const std::vector<uint32_t>& cps, float fontSize) {
    const float scale = fontSize / FontAtlas::kBasePixels;
    float widest = 0.0f, word = 0.0f;
    for (size_t i = 0; i < cps.size(); ++i) {
        const bool breaks = cps[i] == ' ' || cps[i] == '\n' || cps[i] >= 0x2E80;
        if (breaks) {
            word = 0.0f;
            continue;
        }
        word += font.Get(cps[i]).advance * scale;
        if (i + 1 < cps.size()) word += font.Kerning(cps[i], cps[i + 1]) * scale;
        widest = std::max(widest, word);
    }
    return widest;
}

}  // namespace

TextLayoutResult LayoutText(FontAtlas& font, std::string_view text, float fontSize,
                            glm::vec2 boxSize, TextAlignment alignment) {
    if (!font.loaded() || text.empty() || fontSize <= 0.0f) return {};
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    // A word wider than the box is drawn smaller rather than split inside it.
    if (boxSize.x > 0.0f) {
        const float widest = WidestWord(font, cps, fontSize);
        // A word 200 wide in a box of 100 takes a size of 20 down to 9.99; the last factor leaves
        // room for rounding, so that LayoutOnce does not break the word.
        if (widest > boxSize.x + 0.01f) fontSize *= boxSize.x / widest * 0.999f;
    }
    // Read after WidestWord, which fetches glyphs too: only a start-over during the layout itself
    // spoils its quads.
    const uint32_t generation = font.generation();
    TextLayoutResult r = LayoutOnce(font, cps, fontSize, boxSize, alignment);
    // The atlas started over part way: lay out again, now that this text's glyphs are in.
    if (font.generation() != generation) r = LayoutOnce(font, cps, fontSize, boxSize, alignment);
    return r;
}

}  // namespace eng
