/*
 * Maps metres of road to canvas pixels and draws shapes and labels through that mapping; z grows
 * up the road while y grows down the image, so the larger z becomes the top edge.
 */
#include "tools/MapPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace sudsrun {

// At scale 5 with z from -8 to 100, the canvas is 34 + 80 + 92 = 206 pixels wide and 26 + 540 + 10
// = 576 high.
MapPainter::MapPainter(float zMin, float zMax, float scale, Rgba land)
    : zMax_(zMax),
      s_(scale),
      canvas_(int(std::ceil(kLeft + 2.0f * kHalfSpan * scale + kRight)),
              int(std::ceil(kTop + (zMax - zMin) * scale + kBottom)), MapColours::kBackground) {
    canvas_.FillRect(X(-kHalfSpan), kTop, X(kHalfSpan), Y(zMin), land);
}

// Scale 5 gives 11 pixels; 4 and below give 9, 6 and above give 13.
float MapPainter::Text() const {
    return std::clamp(2.2f * s_, 9.0f, 13.0f);
}

void MapPainter::Box(float x0, float z0, float x1, float z1, Rgba c) {
    canvas_.FillRect(X(x0), Y(z1), X(x1), Y(z0), c);
}

void MapPainter::Hazard(float x0, float z0, float x1, float z1, Rgba c) {
    Box(x0, z0, x1, z1, c);
    // A stripe is drawn where it fits whole, so a box 3.5 pixels wide or less gets none.
    for (float x = X(x0) + 2.0f; x + 1.5f < X(x1); x += 4.0f)
        canvas_.FillRect(x, Y(z1), x + 1.5f, Y(z0), Rgba{20, 20, 20});
    canvas_.StrokeRect(X(x0), Y(z1), X(x1), Y(z0), 1.0f, Rgba{20, 20, 20});
}

void MapPainter::Note(const std::string& text, float x, float z, Rgba c) {
    const float y = Y(z);
    canvas_.Line(X(x), y, RightMargin(), y, 1.0f, Rgba{c.r, c.g, c.b, 120});
    canvas_.Text(text, RightMargin() + 2.0f, y + 0.35f * Text(), Text(), c);
}

eng::Bounds MapPainter::BoundsOf(const eng::GameObject& go) {
    if (auto* c = go.GetComponentInChildren<eng::Collider>()) return c->bounds();
    eng::Bounds b;
    b.center = go.transform().position();
    return b;
}

}  // namespace sudsrun
