#pragma once
// The level map's drawing surface: metres of the road to pixels (start at the
// bottom, lanes to scale), boxes, hazards and labels in the right margin. The
// map lays out the road and the ruler; each kind's draw step
// (tools/SegmentKinds.cpp) draws its own objects through this.
#include <string>

#include "platform/media/Mesh.h"
#include "tools/MapCanvas.h"
#include "tools/SegmentKinds.h"

namespace eng {
class GameObject;
}

namespace sudsrun {

// Colours every part of the map shares.
namespace MapColours {
inline constexpr Rgba kBackground{214, 226, 208};
inline constexpr Rgba kInk{40, 44, 52};
inline constexpr Rgba kWhite{255, 255, 255};
inline constexpr Rgba kPlate{255, 255, 255, 215};
}  // namespace MapColours

class MapPainter {
  public:
    // Metres shown either side of the road's middle: the road and what stands
    // beside it (the finish bucket).
    static constexpr float kHalfSpan = 8.0f;
    // Half the road's width.
    static constexpr float kRoadHalf = float(RoadLayout::kHalfWidth);
    // The margins round the road's area, in pixels.
    static constexpr float kLeft = 34.0f, kRight = 92.0f, kTop = 26.0f, kBottom = 10.0f;

    // The land in the theme's colour around the road; the margins stay light
    // so that the ruler and the labels read on every theme.
    MapPainter(float zMin, float zMax, float scale, Rgba land);

    float X(float x) const { return kLeft + (x + kHalfSpan) * s_; }
    float Y(float z) const { return kTop + (zMax_ - z) * s_; }
    float S(float metres) const { return metres * s_; }
    // Pixels per metre.
    float Scale() const { return s_; }
    float Text() const;
    float RightMargin() const { return X(kHalfSpan) + 4.0f; }
    MapCanvas& canvas() { return canvas_; }

    void Box(float x0, float z0, float x1, float z1, Rgba c);
    // A hazard: its colour striped in black, outlined.
    void Hazard(float x0, float z0, float x1, float z1, Rgba c);
    // A label in the right margin, tied to its object by a thin line.
    void Note(const std::string& text, float x, float z, Rgba c);

    // Where an object stands: its collider's box, else its position.
    static eng::Bounds BoundsOf(const eng::GameObject& go);

  private:
    float zMax_, s_;
    MapCanvas canvas_;
};

}  // namespace sudsrun
