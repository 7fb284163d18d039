/*
 * Keeps keys sorted by time and interpolates between them. The constructor and the JSON reader
 * both insert through AddKey, so keys may arrive in any order, and Evaluate relies on the sorted
 * result for its binary search.
 */
#include "platform/media/AnimationCurve.h"

#include <algorithm>

namespace eng {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k.time, k.value);
}

int AnimationCurve::AddKey(float time, float value) {
    // The upper bound places a key after those of equal time. Keys (1, 5) and then (1, 8) in
    // mid-curve thus make a step: Evaluate(1) gives 8.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, Keyframe{time, value});
    return int(it - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // Between the end times, hi is the first key later than t and has a predecessor. With keys (0,
    // 0) and (2, 10), t = 0.5 gives f = 0.25 and the result 2.5.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    if (span <= 0.0f) return hi->value;
    const float f = (t - lo->time) / span;
    return lo->value + (hi->value - lo->value) * f;
}

bool FieldCodec<AnimationCurve>::Read(const Json& v, AnimationCurve& out, LoadContext& ctx) {
    if (!v.is_array()) {
        ctx.Fail("expected an array of keys");
        return false;
    }
    AnimationCurve curve;
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext::Scope scope(ctx, std::to_string(i));
        const Json& k = v[i];
        float t = 0, val = 0;
        if (k.is_array() && k.size() == 2) {
            // The reads stand before ok so that later keys are still checked after a failure.
            ok = FieldCodec<float>::Read(k[0], t, ctx) && FieldCodec<float>::Read(k[1], val, ctx) &&
                 ok;
        } else if (k.is_object() && k.contains("time") && k.contains("value") && k.size() == 2) {
            ok = FieldCodec<float>::Read(k["time"], t, ctx) &&
                 FieldCodec<float>::Read(k["value"], val, ctx) && ok;
        } else {
            ctx.Fail("expected a key [time, value] or {\"time\": t, \"value\": v}");
            ok = false;
            continue;
        }
        curve.AddKey(t, val);
    }
    // One bad key leaves out unchanged.
    if (ok) out = std::move(curve);
    return ok;
}

}  // namespace eng
