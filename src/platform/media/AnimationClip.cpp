/*
 * Reads animation clips and evaluates their keys. File clips and inline clips both pass through
 * ReadClip, which fills the fields, rejects a negative length and sorts the keys. Sampling depends
 * on that order, because it finds the two keys around a time by binary search and blends between
 * them.
 */
#include "platform/media/AnimationClip.h"

#include <algorithm>

#include "platform/assets/AssetCodec.h"

namespace eng {

namespace {

template <class Key, class V>
V SampleKeys(const std::vector<Key>& keys, float t, V none) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The early returns leave t strictly between the first and last key times, so hi is neither
    // begin nor end and hi - 1 is valid. With value 1 at time 0 and 1.2 at 0.25, t = 0.1 gives 1 +
    // 0.2 * 0.4 = 1.08.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const Key& k) { return x < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    if (span <= 0.0f) return hi->value;
    return lo->value + (hi->value - lo->value) * ((t - lo->time) / span);
}

// Stability matters for keys that share a time: they keep their authored order, so a pair in
// mid-clip makes a jump from the first value to the second.
template <class Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

void Vec3Key::Describe(Fields<Vec3Key>& f) {
    f.Add("time", &Vec3Key::time);
    f.Add("value", &Vec3Key::value);
}

void ColorKey::Describe(Fields<ColorKey>& f) {
    f.Add("time", &ColorKey::time);
    f.Add("value", &ColorKey::value);
}

void AnimationClip::Describe(Fields<AnimationClip>& f) {
    f.Add("name", &AnimationClip::name);
    f.Add("length", &AnimationClip::length);
    f.Add("wrapMode", &AnimationClip::wrapMode);
    f.Add("position", &AnimationClip::position);
    f.Add("rotation", &AnimationClip::rotation);
    f.Add("scale", &AnimationClip::scale);
    f.Add("color", &AnimationClip::color);
}

// A positive authored length wins even when keys lie beyond it. A clip with neither length nor
// keys yields 0, which Animation samples at time 0.
float AnimationClip::Length() const {
    if (length > 0.0f) return length;
    float last = 0.0f;
    auto consider = [&](float t) { last = std::max(last, t); };
    for (auto& k : position) consider(k.time);
    for (auto& k : rotation) consider(k.time);
    for (auto& k : scale) consider(k.time);
    for (auto& k : color) consider(k.time);
    return last;
}

void AnimationClip::SortKeys() {
    SortByTime(position);
    SortByTime(rotation);
    SortByTime(scale);
    SortByTime(color);
}

glm::vec3 AnimationClip::Sample(const std::vector<Vec3Key>& keys, float t) {
    return SampleKeys(keys, t, glm::vec3(0.0f));
}

glm::vec4 AnimationClip::Sample(const std::vector<ColorKey>& keys, float t) {
    return SampleKeys(keys, t, glm::vec4(1.0f));
}

static bool ReadClip(const Json& v, AnimationClip& clip, LoadContext& ctx) {
    if (!FieldCodec<AnimationClip>::Read(v, clip, ctx)) return false;
    if (clip.length < 0.0f) {
        LoadContext::Scope s(ctx, "length");
        ctx.Fail("a clip's length cannot be negative");
        return false;
    }
    // Sorting has to happen here, since the clip is afterwards shared through a pointer to const.
    clip.SortKeys();
    return true;
}

AnimationClipPtr LoadAnimationClip(const std::string& path, LoadContext& ctx) {
    return LoadCachedAsset<AnimationClip>("clip", path, ReadClip, ctx);
}

bool FieldCodec<AnimationClipPtr>::Read(const Json& v, AnimationClipPtr& out, LoadContext& ctx) {
    return ReadAssetField(v, out, LoadAnimationClip, ReadClip,
                          "expected an animation clip path, a clip object or null", ctx);
}

}  // namespace eng
