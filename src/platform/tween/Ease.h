/*
 * Turns a normalised time into eased progress: Evaluate picks one small function in namespace ease
 * according to the Ease value. EaseFromName covers the text side by searching kEaseNames and
 * converting the matching index to an Ease, so the enum and the name table have to keep the same
 * order. There is no general clamping of t, so callers pass values within 0..1. The later curves
 * reuse a few shapes: an out curve is its in curve turned end for end, and an in-out curve joins
 * two half-size copies at 0.5.
 */
#pragma once
// Easing curves: stateless functions mapping normalised time t (0..1) to
// progress (0 at t = 0, 1 at t = 1; back and elastic overshoot in between).
// Penner's equations, with exact end points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

// The curves a tween can use. Default for tweens: OutQuad.
enum class Ease : uint8_t {
    // Each value is also the index of its name in kEaseNames, so a new curve takes the same
    // position in both lists and needs a case in Evaluate.
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Member names in declaration order, as assets spell them ("OutQuad").
inline constexpr const char* kEaseNames[] = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};
// Counted from the name table, not from the enum, so it bounds the search in EaseFromName.
inline constexpr int kEaseCount = int(sizeof(kEaseNames) / sizeof(kEaseNames[0]));

namespace ease {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kBack = 1.70158f;  // overshoot of the back curves (about 10 %)
// About 2.595. With this factor the back shape overshoots by about 20 %, which InOutBack halves to
// about 10 %, level with the one-sided curves.
inline constexpr float kBackInOut = kBack * 1.525f;

constexpr float Linear(float t) {
    return t;
}

inline float InSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
inline float OutSine(float t) {
    return std::sin(t * kPi * 0.5f);
}
// Half a cosine wave, flipped and scaled from -1..1 to 0..1; at t = 0.5 the cosine is 0 and the
// result 0.5.
inline float InOutSine(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

constexpr float InQuad(float t) {
    return t * t;
}
// Equals 1 - (1 - t)^2 multiplied out; t = 0.5 gives 0.75.
constexpr float OutQuad(float t) {
    return t * (2.0f - t);
}
constexpr float InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

constexpr float InCubic(float t) {
    return t * t * t;
}
constexpr float OutCubic(float t) {
    // u runs from -1 to 0. An odd power keeps the minus sign, so 1 is added: t = 0.5 gives -0.125
    // + 1 = 0.875.
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
constexpr float InOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    // Over the second half u runs from -1 to 0, so the branch starts at 0.5 * -1 + 1 = 0.5, where
    // the first half ends.
    const float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u + 1.0f;
}

constexpr float InQuart(float t) {
    return t * t * t * t;
}
constexpr float OutQuart(float t) {
    const float u = t - 1.0f;
    // An even power loses the sign of u, so it is subtracted from 1 rather than added as in
    // OutCubic.
    return 1.0f - u * u * u * u;
}
constexpr float InOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    // u is not doubled here, unlike in InOutCubic; the factor 8 makes up for it. At t = 0.5, 8 *
    // 0.0625 = 0.5, so both halves meet.
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

constexpr float InQuint(float t) {
    return t * t * t * t * t;
}
constexpr float OutQuint(float t) {
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
constexpr float InOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    const float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u * u * u + 1.0f;
}

// The exponential curves are pinned to 0 and 1 at the ends (the raw formula misses by 2^-10).
inline float InExpo(float t) {
    // Only the start needs pinning: at t = 1 the exponent is 0 and the power exactly 1.
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}
inline float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
inline float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                    : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
}

inline float InCirc(float t) {
    // The max keeps a t slightly past 1 from giving the square root a negative argument, which
    // would return NaN.
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
inline float OutCirc(float t) {
    const float u = t - 1.0f;
    return std::sqrt(std::max(0.0f, 1.0f - u * u));
}
inline float InOutCirc(float t) {
    if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
}

constexpr float InBack(float t) {
    // Negative until t passes kBack / (kBack + 1), about 0.63, which is the pull below the start;
    // t = 0.5 gives about -0.088.
    return t * t * ((kBack + 1.0f) * t - kBack);
}
constexpr float OutBack(float t) {
    const float u = t - 1.0f;
    return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
}
constexpr float InOutBack(float t) {
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
    }
    const float u = 2.0f * t - 2.0f;
    // The 2 inside the halved bracket adds 1 to the result, so the curve ends at 1 where u = 0.
    return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
}

// Elastic: period 0.3 of the duration (0.45 for in-out), amplitude 1.
inline float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // s is a quarter period. It shifts the sine by 90 degrees, so that at u = 0 the sine is -1 and
    // the negated result reaches 1.
    constexpr float p = 0.3f, s = p / 4.0f;
    const float u = t - 1.0f;
    return -std::exp2(10.0f * u) * std::sin((u - s) * 2.0f * kPi / p);
}
inline float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float p = 0.3f, s = p / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
}
inline float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float p = 0.3f * 1.5f, s = p / 4.0f;
    // u runs from -1 to 1 and changes sign half way. At u = 0 the sine is -1, so both formulas
    // below give 0.5 and join without a step.
    const float u = 2.0f * t - 1.0f;
    if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * std::sin((u - s) * 2.0f * kPi / p);
    return 0.5f * std::exp2(-10.0f * u) * std::sin((u - s) * 2.0f * kPi / p) + 1.0f;
}

constexpr float OutBounce(float t) {
    // k is d squared, so the first parabola reaches exactly 1 at t = 1 / d.
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        // Recentres t on the middle of this arc. At its ends t is 0.5 / d away, giving 0.25 + 0.75
        // = 1; in the middle it dips to 0.75. The later arcs work alike with smaller dips.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
// OutBounce reversed in both time and value, so the small bounces come first.
constexpr float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
constexpr float InOutBounce(float t) {
    // Each half runs a whole bounce curve at double speed and half height, the second raised by
    // 0.5.
    return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
}

}  // namespace ease

// Progress along curve `e` at normalised time t. A switch rather than a table of
// function pointers so that the tween loop's common case inlines.
inline float Evaluate(Ease e, float t) {
    switch (e) {
        case Ease::Linear:
            return ease::Linear(t);
        case Ease::InSine:
            return ease::InSine(t);
        case Ease::OutSine:
            return ease::OutSine(t);
        case Ease::InOutSine:
            return ease::InOutSine(t);
        case Ease::InQuad:
            return ease::InQuad(t);
        case Ease::OutQuad:
            return ease::OutQuad(t);
        case Ease::InOutQuad:
            return ease::InOutQuad(t);
        case Ease::InCubic:
            return ease::InCubic(t);
        case Ease::OutCubic:
            return ease::OutCubic(t);
        case Ease::InOutCubic:
            return ease::InOutCubic(t);
        case Ease::InQuart:
            return ease::InQuart(t);
        case Ease::OutQuart:
            return ease::OutQuart(t);
        case Ease::InOutQuart:
            return ease::InOutQuart(t);
        case Ease::InQuint:
            return ease::InQuint(t);
        case Ease::OutQuint:
            return ease::OutQuint(t);
        case Ease::InOutQuint:
            return ease::InOutQuint(t);
        case Ease::InExpo:
            return ease::InExpo(t);
        case Ease::OutExpo:
            return ease::OutExpo(t);
        case Ease::InOutExpo:
            return ease::InOutExpo(t);
        case Ease::InCirc:
            return ease::InCirc(t);
        case Ease::OutCirc:
            return ease::OutCirc(t);
        case Ease::InOutCirc:
            return ease::InOutCirc(t);
        case Ease::InBack:
            return ease::InBack(t);
        case Ease::OutBack:
            return ease::OutBack(t);
        case Ease::InOutBack:
            return ease::InOutBack(t);
        case Ease::InElastic:
            return ease::InElastic(t);
        case Ease::OutElastic:
            return ease::OutElastic(t);
        case Ease::InOutElastic:
            return ease::InOutElastic(t);
        case Ease::InBounce:
            return ease::InBounce(t);
        case Ease::OutBounce:
            return ease::OutBounce(t);
        case Ease::InOutBounce:
            return ease::InOutBounce(t);
    }
    // Reached only by a value that is no enumerator, such as a bad cast; it then behaves as
    // Linear.
    return t;
}

// The curve named `name` (see kEaseNames), or nothing.
inline std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact and case-sensitive; "OutQuad" is found at index 5, which is
    // Ease::OutQuad.
    for (int i = 0; i < kEaseCount; ++i)
        if (name == kEaseNames[i]) return Ease(i);
    return std::nullopt;
}

}  // namespace eng
