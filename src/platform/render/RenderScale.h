#pragma once
// How large the 3D pass is drawn against the output it lands on. Pixels are what
// a phone's GPU (and llvmpipe) pays for, so the scene may be drawn smaller and
// scaled up while the interface stays at the output's own resolution.
//   auto     each side scaled so that the pass has at most about 540 x 960
//            pixels (1 on a screen that small; 0.5 at 1080 x 1920)
//   S        a fixed scale of each side, 0.25 to 1
//   dynamic  starts at the output's full resolution (at most 2 device pixels
//            per CSS pixel on denser screens), lowered while frames run long
//            and raised again when they are quick, never below the lesser of
//            half that and auto
#include <array>
#include <string>

namespace eng {

struct RenderScale {
    enum class Mode { Auto, Fixed, Dynamic };
    Mode mode = Mode::Auto;
    float value = 1.0f;  // Fixed only
    // Device pixels per CSS (or window) pixel of the output: the dynamic
    // ceiling draws at most kMaxPixelRatio of them per CSS pixel.
    float pixelRatio = 1.0f;

    static constexpr double kAutoPixels = 540.0 * 960.0;
    static constexpr float kMin = 0.25f;
    static constexpr float kMaxPixelRatio = 2.0f;
    // The auto scale of an output of width x height pixels.
    static float AutoFor(int width, int height);
    // The dynamic mode's ceiling: 1, or less where a pixel ratio above the cap asks for it.
    float FullScale() const;
    // The dynamic mode's floor for an output of width x height pixels.
    float DynamicFloor(int width, int height) const;
    // "auto", "dynamic" or a number from 0.25 to 1; false for anything else.
    static bool Parse(const std::string& text, RenderScale& out);
};

// The dynamic mode's controller: frame times in, scale out. Over windows of
// kWindow frames it lowers the scale by a step when the window's median frame
// is slower than the budget, and raises it by a step when the median is well
// under, never above the ceiling nor below the floor; the median, so that a
// lone hitch (a shader built on first use, a page's pause) moves nothing, and
// a window plainly slow from its first frames is judged early. It starts at
// the ceiling. A run of frames far over the budget (a slow GPU
// meeting full resolution) is met at once. The edge filter goes first when
// frames run long (a full-screen pass, on a software GL the price of a whole
// frame's fill) and comes back once they are quick at the ceiling and would
// stay within the budget with what it was seen to cost; after it went twice
// it stays off. A first step below the ceiling is kept only if frames got
// quicker: below the ceiling the scene is scaled up in a pass of its own,
// which on a software GL can cost what a step saves. If it did not pay, the
// floor (which saves the most) is tried; if that did not either, the scale
// goes back and stays at the ceiling for kHoldWindows windows.
class DynamicScale {
  public:
    static constexpr int kWindow = 20;
    static constexpr double kBudgetSeconds = 1.0 / 60.0;
    static constexpr double kFarOver = 4.0;  // frames this many budgets long act at once
    static constexpr int kFarOverRun = 3;    // after this many in a row
    static constexpr int kHoldWindows = 15;
    // A window whose first kEarly frames have a median over kSlow budgets is
    // judged then.
    static constexpr int kEarly = 5;
    static constexpr double kSlow = 2.0;

    void SetRange(float ceiling, float floor);
    // One frame's work took `seconds`; returns the scale for the next frames.
    float Report(double seconds);
    float scale() const { return scale_; }
    // Whether the edge filter (where asked for) is worth its pass now.
    bool smoothing() const { return smoothing_; }

  private:
    void Judge(double median);

    float ceiling_ = 1.0f;
    float floor_ = 0.5f;
    float scale_ = 1.0f;
    bool smoothing_ = true;
    int smoothingDrops_ = 0;
    std::array<double, kWindow> window_{};
    int count_ = 0;
    int farOverRun_ = 0;
    // The filter's cost as seen when it went: the median with it, then without.
    double smoothMedian_ = 0.0, filterCost_ = 0.0;
    bool measuringFilter_ = false;
    // A first step below the ceiling (1), then the floor (2), on trial against
    // the median at the ceiling.
    double ceilingMedian_ = 0.0;
    int trial_ = 0;
    int hold_ = 0;
};

}  // namespace eng
