/*
 * Holds a number given as a constant, a range or a scaled curve, and reads it from JSON. mode_
 * decides which stored fields count, so the methods that return a number switch on it. The codec
 * picks a form by JSON type and exact key set, and assigns out only after a complete read.
 */
#include "platform/media/MinMaxCurve.h"

#include <algorithm>

namespace eng {

MinMaxCurve MinMaxCurve::Range(float min, float max) {
    MinMaxCurve c;
    c.mode_ = CurveMode::TwoConstants;
    c.constantMin_ = min;
    c.constantMax_ = max;
    return c;
}

MinMaxCurve MinMaxCurve::FromCurve(float multiplier, AnimationCurve curve) {
    MinMaxCurve c;
    c.mode_ = CurveMode::Curve;
    c.curveMultiplier_ = multiplier;
    c.curve_ = std::move(curve);
    return c;
}

// Reduces any mode to one number: Range(2, 5) gives 5, and a curve gives its multiplier without
// looking at the keys.
float MinMaxCurve::AsConstant() const {
    switch (mode_) {
        case CurveMode::Constant:
        case CurveMode::TwoConstants:
            return constantMax_;
        case CurveMode::Curve:
            return curveMultiplier_;
    }
    return constantMax_;
}

void MinMaxCurve::SetConstant(float v) {
    mode_ = CurveMode::Constant;
    // Both ends take v, so nothing of an earlier range remains.
    constantMin_ = v;
    constantMax_ = v;
    // Drop the keys: copies of a constant (a burst copied out every frame) then allocate nothing.
    if (curve_.length() > 0) curve_ = AnimationCurve();
    curveMultiplier_ = 1.0f;
}

float MinMaxCurve::Evaluate(float normalizedTime, float lerp) const {
    switch (mode_) {
        case CurveMode::Constant:
            return constantMax_;
        case CurveMode::TwoConstants:
            // Range(2, 6) with lerp 0.25 gives 3, and a lerp of 1.5 is clamped and gives 6.
            return constantMin_ + (constantMax_ - constantMin_) * std::clamp(lerp, 0.0f, 1.0f);
        case CurveMode::Curve:
            return curve_.Evaluate(normalizedTime) * curveMultiplier_;
    }
    return constantMax_;
}

float MinMaxCurve::MaxValue() const {
    switch (mode_) {
        case CurveMode::Constant:
            return constantMax_;
        case CurveMode::TwoConstants:
            // Range accepts its ends in either order, so constantMax_ may be the smaller one.
            return std::max(constantMin_, constantMax_);
        case CurveMode::Curve: {
            if (curve_.keys().empty()) return 0.0f;
            // Starts from the first key, not 0, so that a curve wholly below zero reports its real
            // peak. Products are compared because a negative multiplier reverses the order: values
            // 1 and 3 times -2 give -2, not -6. Checking keys is enough, since linear
            // interpolation never rises above them.
            float hi = curve_.keys().front().value * curveMultiplier_;
            for (const Keyframe& k : curve_.keys()) hi = std::max(hi, k.value * curveMultiplier_);
            return hi;
        }
    }
    return constantMax_;
}

bool FieldCodec<MinMaxCurve>::Read(const Json& v, MinMaxCurve& out, LoadContext& ctx) {
    if (v.is_number()) {
        float c = 0;
        if (!FieldCodec<float>::Read(v, c, ctx)) return false;
        out = MinMaxCurve(c);
        return true;
    }
    if (v.is_array()) {
        // An array is always taken as a range, so curve keys must sit under "curve" in an object.
        if (v.size() != 2) {
            ctx.Fail("expected a range [min, max]");
            return false;
        }
        float a = 0, b = 0;
        bool ok = FieldCodec<float>::Read(v[0], a, ctx);
        // Read even if the first number failed, so that both errors are reported.
        ok = FieldCodec<float>::Read(v[1], b, ctx) && ok;
        if (ok) out = MinMaxCurve::Range(a, b);
        return ok;
    }
    if (v.is_object()) {
        // The size tests refuse extra keys: {"constant": 1, "min": 0} matches no form and reaches
        // the final error.
        if (v.contains("constant") && v.size() == 1) {
            LoadContext::Scope s(ctx, "constant");
            float c = 0;
            if (!FieldCodec<float>::Read(v["constant"], c, ctx)) return false;
            out = MinMaxCurve(c);
            return true;
        }
        if (v.contains("min") && v.contains("max") && v.size() == 2) {
            float a = 0, b = 0;
            bool ok;
            {
                // Each scope ends with its own block, so "min" is closed before "max" is opened.
                LoadContext::Scope s(ctx, "min");
                ok = FieldCodec<float>::Read(v["min"], a, ctx);
            }
            {
                LoadContext::Scope s(ctx, "max");
                ok = FieldCodec<float>::Read(v["max"], b, ctx) && ok;
            }
            if (ok) out = MinMaxCurve::Range(a, b);
            return ok;
        }
        // The multiplier is optional and defaults to 1, leaving the curve's values as written.
        if (v.contains("curve") && (v.size() == 1 || (v.size() == 2 && v.contains("multiplier")))) {
            float m = 1.0f;
            AnimationCurve curve;
            bool ok = true;
            if (v.contains("multiplier")) {
                LoadContext::Scope s(ctx, "multiplier");
                ok = FieldCodec<float>::Read(v["multiplier"], m, ctx);
            }
            {
                LoadContext::Scope s(ctx, "curve");
                ok = FieldCodec<AnimationCurve>::Read(v["curve"], curve, ctx) && ok;
            }
            if (ok) out = MinMaxCurve::FromCurve(m, std::move(curve));
            return ok;
        }
    }
    ctx.Fail("expected a number, [min, max], {\"min\", \"max\"} or {\"curve\", \"multiplier\"}");
    return false;
}

}  // namespace eng
