#pragma once
// A glyph outline's signed distance field, byte for byte the one
// stb_truetype's stbtt_GetGlyphSDF makes, at a fraction of its cost: stb
// measures every pixel against every edge of the outline, where here a row
// finds the edges its crossings and its distances can come from once, and a
// pixel looks only at those within the distance that still changes its byte.
// A start screen's few dozen glyphs took most of a first frame on the web.
#include <cstdint>
#include <vector>

namespace eng {

// One vertex of a glyph's outline in font units (y up), as stb_truetype lists
// them: a move starts a contour, a line or a curve (quadratic, through the
// control point cx, cy) ends at x, y. Cubic curves are not measured, as in stb.
struct OutlineVertex {
    enum class Kind : uint8_t { Move = 1, Line = 2, Curve = 3, Cubic = 4 };
    Kind kind = Kind::Move;
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct DistanceField {
    int width = 0, height = 0;    // 0 for an empty outline
    int left = 0, top = 0;        // the top-left pixel's place, y down, at the scale
    std::vector<uint8_t> pixels;  // width x height, rows top first
};

// The field of an outline at `scale` pixels per font unit whose bitmap box
// (y down, as stbtt_GetGlyphBitmapBox gives it) is x0..x1, y0..y1, grown by
// `padding` pixels on every side: `onEdge` on the outline, rising (inside) and
// falling (outside) by `pixelDistScale` a pixel.
DistanceField MakeDistanceField(const std::vector<OutlineVertex>& outline, int x0, int y0, int x1,
                                int y1, float scale, int padding, uint8_t onEdge,
                                float pixelDistScale);

}  // namespace eng
