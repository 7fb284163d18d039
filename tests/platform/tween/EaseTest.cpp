// Easing curves: exact end points, agreement with tweeny's Penner curves inside, names.
#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cstdint>  // tweeny's headers lean on it without including it
#include <functional>

#include "platform/tween/Ease.h"

using namespace eng;

namespace {

// Checks Evaluate in three ways: at the two ends of the range, against tweeny's curves at points
// between them, and against a few numbers worked out by hand. References() supplies the pairs of
// Ease and tweeny curve, and a count test ties that table to kEaseCount, so raising the count
// without adding a row fails. The last test turns names into Ease values and back.
struct Reference {
    Ease ease;
    std::function<float(float)> tweeny;
};

// Tweeny's easings are objects of different types, so the template wraps them in one std::function
// type that a table can hold. Running from 0 to 1 makes the result directly comparable with
// Evaluate.
template <class E>
std::function<float(float)> Ref(E e) {
    return [e](float t) { return e.run(t, 0.0f, 1.0f); };
}

const std::vector<Reference>& References() {
    using te = tweeny::easing;
    static const std::vector<Reference> refs = {
        {Ease::Linear, Ref(te::linear)},
        {Ease::InSine, Ref(te::sinusoidalIn)},
        {Ease::OutSine, Ref(te::sinusoidalOut)},
        {Ease::InOutSine, Ref(te::sinusoidalInOut)},
        {Ease::InQuad, Ref(te::quadraticIn)},
        {Ease::OutQuad, Ref(te::quadraticOut)},
        {Ease::InOutQuad, Ref(te::quadraticInOut)},
        {Ease::InCubic, Ref(te::cubicIn)},
        {Ease::OutCubic, Ref(te::cubicOut)},
        {Ease::InOutCubic, Ref(te::cubicInOut)},
        {Ease::InQuart, Ref(te::quarticIn)},
        {Ease::OutQuart, Ref(te::quarticOut)},
        {Ease::InOutQuart, Ref(te::quarticInOut)},
        {Ease::InQuint, Ref(te::quinticIn)},
        {Ease::OutQuint, Ref(te::quinticOut)},
        {Ease::InOutQuint, Ref(te::quinticInOut)},
        {Ease::InExpo, Ref(te::exponentialIn)},
        {Ease::OutExpo, Ref(te::exponentialOut)},
        {Ease::InOutExpo, Ref(te::exponentialInOut)},
        {Ease::InCirc, Ref(te::circularIn)},
        {Ease::OutCirc, Ref(te::circularOut)},
        {Ease::InOutCirc, Ref(te::circularInOut)},
        {Ease::InBack, Ref(te::backIn)},
        {Ease::OutBack, Ref(te::backOut)},
        {Ease::InOutBack, Ref(te::backInOut)},
        {Ease::InElastic, Ref(te::elasticIn)},
        {Ease::OutElastic, Ref(te::elasticOut)},
        {Ease::InOutElastic, Ref(te::elasticInOut)},
        {Ease::InBounce, Ref(te::bounceIn)},
        {Ease::OutBounce, Ref(te::bounceOut)},
        {Ease::InOutBounce, Ref(te::bounceInOut)},
    };
    return refs;
}

}  // namespace

TEST(Ease, EveryCurveHasAReference) {
    EXPECT_EQ(int(References().size()), kEaseCount);
}

TEST(Ease, EndPointsAreExact) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(kEaseNames[i]);
        EXPECT_EQ(Evaluate(Ease(i), 0.0f), 0.0f);
        EXPECT_NEAR(Evaluate(Ease(i), 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Ease, MatchesTheReferenceCurvesInside) {
    for (const auto& r : References()) {
        SCOPED_TRACE(kEaseNames[int(r.ease)]);
        // The limit is 0.96 because repeated float addition may land slightly above 0.95 and would
        // otherwise drop the last sample.
        for (float t = 0.05f; t < 0.96f; t += 0.05f)
            EXPECT_NEAR(Evaluate(r.ease, t), r.tweeny(t), 1e-4f) << "t " << t;
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Worked by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, InOutQuad at 0.25 is 2 * 0.25 *
    // 0.25 = 0.125, and OutQuart at 0.5 is 1 - 0.0625 = 0.9375.
    const Case cases[] = {
        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InQuad, 0.5f, 0.25f},      {Ease::Linear, 0.3f, 0.3f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::OutBounce, 1.0f, 1.0f},    {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-6f) << kEaseNames[int(c.ease)];
    // Back overshoots below 0 early on; elastic rings past 1.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(EaseFromName(kEaseNames[i]), Ease(i));
    // An unknown name gives an empty optional, not a default curve. This one begins with a valid
    // name, so matching by prefix would be caught.
    EXPECT_FALSE(EaseFromName("OutQuadratic").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}
