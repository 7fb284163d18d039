#pragma once
// A particle value that is a constant, a random pick between two constants, or a
// curve over the effect's cycle scaled by a multiplier. Helpers that animate a
// value read it "as a constant" and write constants back, which turns whatever it
// was into a plain constant.
#include "platform/media/AnimationCurve.h"

namespace eng {

enum class CurveMode { Constant, TwoConstants, Curve };

template <>
struct EnumNames<CurveMode> {
    static constexpr const char* names[] = {"Constant", "TwoConstants", "Curve"};
};

class MinMaxCurve {
  public:
    MinMaxCurve() = default;
    MinMaxCurve(float constant)
        : constantMin_(constant), constantMax_(constant) {}  // NOLINT: reads like a number
    static MinMaxCurve Range(float min, float max);
    static MinMaxCurve FromCurve(float multiplier, AnimationCurve curve);

    CurveMode mode() const { return mode_; }

    // The value as one number: the constant; the upper end of a random range; the
    // multiplier of a curve (curves are authored in 0..1 and scaled by it, so the
    // multiplier is the value's full size). Never allocates.
    float AsConstant() const;
    // Makes the value the constant `v`, whatever it was before (a curve's keys are
    // dropped). Never allocates.
    void SetConstant(float v);

    // Value at a point of the cycle (0..1) with a random pick `lerp` in 0..1 for ranges.
    float Evaluate(float normalizedTime, float lerp = 1.0f) const;
    // Largest value the curve can take (for lifetimes and limits).
    float MaxValue() const;

    float constantMin() const { return constantMin_; }
    float constantMax() const { return constantMax_; }
    float curveMultiplier() const { return curveMultiplier_; }
    const AnimationCurve& curve() const { return curve_; }

    bool operator==(const MinMaxCurve&) const = default;

  private:
    CurveMode mode_ = CurveMode::Constant;
    float constantMin_ = 0.0f;
    float constantMax_ = 0.0f;  // the constant in Constant mode
    float curveMultiplier_ = 1.0f;
    AnimationCurve curve_;
};

// A number (constant); [min, max] (random range); or an object:
//   {"constant": c} | {"min": a, "max": b} | {"curve": keys, "multiplier": m}
template <>
struct FieldCodec<MinMaxCurve> {
    static bool Read(const Json& v, MinMaxCurve& out, LoadContext& ctx);
};

}  // namespace eng
