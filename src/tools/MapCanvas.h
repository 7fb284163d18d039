#pragma once
// A small software canvas for drawings made without a display (the level map):
// filled and outlined shapes with coverage-blended edges, and text drawn from
// the game's font atlas. Pixels are RGBA, rows top to bottom.
#include <cstdint>
#include <string>

#include "platform/render/FontAtlas.h"
#include "platform/render/PngFile.h"

namespace sudsrun {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class MapCanvas {
  public:
    MapCanvas(int width, int height, Rgba background);

    // Axis-aligned box [x0, x1] x [y0, y1] in pixels (fractions blend).
    void FillRect(float x0, float y0, float x1, float y1, Rgba c);
    void StrokeRect(float x0, float y0, float x1, float y1, float width, Rgba c);
    void FillCircle(float cx, float cy, float r, Rgba c);
    void StrokeCircle(float cx, float cy, float r, float width, Rgba c);
    void Line(float x0, float y0, float x1, float y1, float width, Rgba c);

    // Text with its left end at x and its baseline at y, `size` pixels tall;
    // returns its width. Draws nothing (width 0) when no font was found.
    float Text(const std::string& utf8, float x, float y, float size, Rgba c);
    float TextWidth(const std::string& utf8, float size);
    // Text on a rounded-off plate, centred on (cx, cy).
    void Label(const std::string& utf8, float cx, float cy, float size, Rgba text, Rgba plate);

    const eng::Pixels& pixels() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }

  private:
    void Blend(int x, int y, Rgba c, float coverage);
    // Fills pixels whose centre's signed distance (negative inside) the
    // function gives, over a bounding box.
    template <class Distance>
    void Fill(float x0, float y0, float x1, float y1, Rgba c, Distance d);

    eng::Pixels image_;
    eng::FontAtlas font_;
    bool fontTried_ = false;
};

}  // namespace sudsrun
