#pragma once
// A curve of (time, value) keys, evaluated by linear interpolation between keys
// and held flat before the first and after the last. Used by particle values
// that change over an effect's lifetime.
#include <vector>

#include "platform/assets/FieldCodec.h"

namespace eng {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Value at `t`; 0 for a curve with no keys.
    float Evaluate(float t) const;
    // Inserts a key keeping the keys sorted by time; returns its index.
    int AddKey(float time, float value);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return int(keys_.size()); }
    bool operator==(const AnimationCurve&) const = default;

  private:
    std::vector<Keyframe> keys_;  // sorted by time
};

// [[t, v], ...] or [{"time": t, "value": v}, ...]; keys need not be sorted.
template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const Json& v, AnimationCurve& out, LoadContext& ctx);
};

}  // namespace eng
