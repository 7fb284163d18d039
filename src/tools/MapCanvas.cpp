/*
 * Draws shapes and text into an RGBA buffer in memory. The filled and stroked shapes reduce to a
 * signed distance function that Fill evaluates at pixel centres and turns into coverage, while
 * Text takes its distances from the font atlas. Both end in Blend, which clips to the image and
 * mixes the colour in, so later calls paint over earlier ones. The font is loaded on the first
 * text call and kept for the following ones.
 */
#include "tools/MapCanvas.h"

#include <algorithm>
#include <cmath>

namespace sudsrun {

MapCanvas::MapCanvas(int width, int height, Rgba background) {
    image_.width = width;
    image_.height = height;
    image_.rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < image_.rgba.size(); i += 4) {
        image_.rgba[i] = background.r;
        image_.rgba[i + 1] = background.g;
        image_.rgba[i + 2] = background.b;
        image_.rgba[i + 3] = background.a;
    }
}

// Pixels outside the image are dropped here, so callers such as Text need no clipping of their
// own. Coverage scales the colour's alpha: an opaque colour at coverage 0.5 moves a channel from
// 100 towards 200 to 150.
void MapCanvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    const float a = std::clamp(coverage, 0.0f, 1.0f) * float(c.a) / 255.0f;
    if (a <= 0.0f) return;
    uint8_t* p = &image_.rgba[(size_t(y) * size_t(image_.width) + size_t(x)) * 4];
    p[0] = uint8_t(std::lround(float(p[0]) + (float(c.r) - float(p[0])) * a));
    p[1] = uint8_t(std::lround(float(p[1]) + (float(c.g) - float(p[1])) * a));
    p[2] = uint8_t(std::lround(float(p[2]) + (float(c.b) - float(p[2])) * a));
    // Alpha takes the larger of old and new, so drawing on an opaque background never makes it
    // see-through.
    p[3] = uint8_t(std::max(float(p[3]), 255.0f * a));
}

// Coverage is 0.5 - d: a pixel centre on the outline gets half, one half a pixel inside gets full
// colour, one half a pixel outside gets none. The box grows by a pixel for that soft edge and is
// cut to the image, so a shape wholly outside loops over nothing.
template <class Distance>
void MapCanvas::Fill(float x0, float y0, float x1, float y1, Rgba c, Distance d) {
    const int ix0 = std::max(0, int(std::floor(x0 - 1))),
              iy0 = std::max(0, int(std::floor(y0 - 1)));
    const int ix1 = std::min(image_.width - 1, int(std::ceil(x1 + 1)));
    const int iy1 = std::min(image_.height - 1, int(std::ceil(y1 + 1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) Blend(x, y, c, 0.5f - d(float(x) + 0.5f, float(y) + 0.5f));
}

void MapCanvas::FillRect(float x0, float y0, float x1, float y1, Rgba c) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // The largest of the four side distances is negative inside and keeps corners square. With the
    // left side at 10.25, the pixel centred on 10.5 has d = -0.25 and coverage 0.75.
    Fill(x0, y0, x1, y1, c, [&](float x, float y) {
        return std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1));
    });
}

// The border lies inside the box. The side strips start below the top one and end above the bottom
// one, so a translucent colour is not blended twice at the corners. Unlike FillRect, this expects
// x0 <= x1 and y0 <= y1.
void MapCanvas::StrokeRect(float x0, float y0, float x1, float y1, float w, Rgba c) {
    FillRect(x0, y0, x1, y0 + w, c);
    FillRect(x0, y1 - w, x1, y1, c);
    FillRect(x0, y0 + w, x0 + w, y1 - w, c);
    FillRect(x1 - w, y0 + w, x1, y1 - w, c);
}

void MapCanvas::FillCircle(float cx, float cy, float r, Rgba c) {
    Fill(cx - r, cy - r, cx + r, cy + r, c,
         [&](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

// The ring straddles the radius, half of w on each side: r = 10 with w = 4 covers radii 8 to 12.
void MapCanvas::StrokeCircle(float cx, float cy, float r, float w, Rgba c) {
    Fill(cx - r - w, cy - r - w, cx + r + w, cy + r + w, c,
         [&](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - 0.5f * w; });
}

void MapCanvas::Line(float x0, float y0, float x1, float y1, float w, Rgba c) {
    // The floor on the squared length avoids dividing by zero when both ends coincide; the line
    // then becomes a dot of diameter w.
    const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-6f, dx * dx + dy * dy);
    Fill(std::min(x0, x1) - w, std::min(y0, y1) - w, std::max(x0, x1) + w, std::max(y0, y1) + w, c,
         [&](float x, float y) {
             // t is the nearest point along the segment. Clamping it to 0..1 measures from the end
             // points beyond the ends, which rounds the caps.
             const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f);
             return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - 0.5f * w;
         });
}

float MapCanvas::TextWidth(const std::string& utf8, float size) {
    if (!fontTried_) {
        // Set before the attempt, so a missing font is searched for once and not again on each
        // call.
        fontTried_ = true;
        const std::string path = eng::FontAtlas::FindDefaultFont();
        if (!path.empty()) font_.Load(path, nullptr);
    }
    if (!font_.loaded()) return 0.0f;
    const float s = size / eng::FontAtlas::kBasePixels;
    float w = 0.0f;
    for (uint32_t cp : eng::DecodeUtf8(utf8)) w += font_.Get(cp).advance * s;
    return w;
}

float MapCanvas::Text(const std::string& utf8, float x, float y, float size, Rgba c) {
    // Besides measuring, this call loads the font on first use, so it has to come before the
    // loaded() test.
    const float width = TextWidth(utf8, size);
    if (!font_.loaded()) return 0.0f;
    const float s = size / eng::FontAtlas::kBasePixels;
    // The atlas holds distance fields: 128 on the outline, 128 / padding per atlas pixel.
    const float perPixel = 128.0f / float(eng::FontAtlas::kPadding) / s;
    const std::vector<uint8_t>& atlas = font_.pixels();
    const int n = eng::FontAtlas::kAtlasSize;
    // Bilinear read of the atlas at fractional coordinates, where whole numbers mean texel
    // centres; the clamps keep all four reads inside the atlas.
    auto sample = [&](float u, float v) {
        u = std::clamp(u, 0.0f, float(n - 1));
        v = std::clamp(v, 0.0f, float(n - 1));
        const int iu = int(u), iv = int(v);
        const int iu1 = std::min(n - 1, iu + 1), iv1 = std::min(n - 1, iv + 1);
        const float fu = u - float(iu), fv = v - float(iv);
        const auto at = [&](int a, int b) {
            return float(atlas[size_t(b) * size_t(n) + size_t(a)]);
        };
        return (at(iu, iv) * (1 - fu) + at(iu1, iv) * fu) * (1 - fv) +
               (at(iu, iv1) * (1 - fu) + at(iu1, iv1) * fu) * fv;
    };
    float pen = x;
    for (uint32_t cp : eng::DecodeUtf8(utf8)) {
        const eng::FontAtlas::Glyph g = font_.Get(cp);
        if (g.inAtlas) {
            const float gx = pen + g.offsetX * s, gy = y + g.offsetY * s;
            const int px0 = int(std::floor(gx)), py0 = int(std::floor(gy));
            const int px1 = int(std::ceil(gx + float(g.width) * s));
            const int py1 = int(std::ceil(gy + float(g.height) * s));
            for (int py = py0; py <= py1; ++py)
                for (int px = px0; px <= px1; ++px) {
                    const float u = (float(px) + 0.5f - gx) / s, v = (float(py) + 0.5f - gy) / s;
                    // Canvas pixels past the glyph's own box are skipped, so a neighbouring glyph
                    // in the atlas is not drawn.
                    if (u < 0 || v < 0 || u > float(g.width) || v > float(g.height)) continue;
                    // The half texel converts from edge-based u, v to the centre-based coordinates
                    // sample expects.
                    const float d = sample(float(g.x) + u - 0.5f, float(g.y) + v - 0.5f);
                    // Dividing by perPixel gives the distance in canvas pixels, positive inside
                    // the glyph, so the sign is opposite to Fill's but the edge is the same: a
                    // value of 128 gives coverage 0.5.
                    Blend(px, py, c, (d - 128.0f) / perPixel + 0.5f);
                }
        }
        // Glyphs without an atlas image, being skipped above, still move the pen, which keeps the
        // layout in step with TextWidth.
        pen += g.advance * s;
    }
    return width;
}

void MapCanvas::Label(const std::string& utf8, float cx, float cy, float size, Rgba text,
                      Rgba plate) {
    // Zero width, from an empty string or no font, also leaves out the plate.
    const float w = TextWidth(utf8, size);
    if (w <= 0.0f) return;
    const float pad = 0.25f * size;
    // At size 20 the plate runs from cy - 12 to cy + 10 with 5 pixels of padding at the sides, and
    // the baseline sits at cy + 7.
    FillRect(cx - 0.5f * w - pad, cy - 0.6f * size, cx + 0.5f * w + pad, cy + 0.5f * size, plate);
    Text(utf8, cx - 0.5f * w, cy + 0.35f * size, size, text);
}

}  // namespace sudsrun
