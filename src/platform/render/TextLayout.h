#pragma once
// Lays a label's text out in its box: lines split at line breaks and wrapped
// at the box width (at a space when the line has one, else between any two
// characters, as Chinese text breaks), aligned as the label says. A word wider
// than the box draws the whole label smaller, so that no word splits inside.
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/ui/Text.h"

namespace eng {

struct GlyphQuad {
    glm::vec2 min, max;      // in the box's units, y up, box from (0, 0) to its size
    glm::vec2 uvMin, uvMax;  // in the atlas (v down)
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    int lines = 0;
    glm::vec2 extent{0.0f};  // width of the widest line, height of all lines
};

TextLayoutResult LayoutText(FontAtlas& font, std::string_view text, float fontSize,
                            glm::vec2 boxSize, TextAlignment alignment);

}  // namespace eng
