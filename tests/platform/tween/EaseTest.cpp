/*
 * Checks the easing curves by value and by shape. A table of reference points pins chosen curves,
 * a loop over the enum tests end values, clamping and continuity, and the in, out and in-out forms
 * of a family are compared with one another. The last test covers turning names into curves and
 * back. EaseName also labels the failures, so a broken curve is reported by name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace {

// One point on one curve: the ease, the input t and the value it should give there.
struct Sample {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out from the closed forms of each curve.
const Sample kSamples[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.01196944f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.09968184f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.25f, 0.47265625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

// The points can be followed by hand: OutQuad at 0.25 is 1 - 0.75² = 0.4375, and InOutBounce at
// 0.25 is half of InBounce at 0.5, 0.234375 / 2 = 0.1171875. The in-out elastic and back entries
// are not such halves, so they can't be derived from the in curve.
TEST(Ease, MatchesReferenceValues) {
    for (const Sample& s : kSamples)
        EXPECT_NEAR(EaseValue(s.ease, s.t), s.expected, 2e-6f) << EaseName(s.ease) << " at " << s.t;
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndInOutMeetsInTheMiddle) {
    // The cast relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EaseValue(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_FLOAT_EQ(EaseValue(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0.0f) << EaseName(e);  // clamped
        EXPECT_FLOAT_EQ(EaseValue(e, 1.5f), 1.0f) << EaseName(e);
        // Continuity near both ends and in the middle (the in-out joins).
        for (float t : {1e-4f, 0.5f - 1e-4f, 0.5f + 1e-4f, 1.0f - 1e-4f}) {
            const float a = EaseValue(e, t), b = EaseValue(e, t + 1e-4f);
            // The limit has to leave room for steep but unbroken curves: InCirc climbs about
            // 0.0141 in its last 1e-4 of t.
            EXPECT_LT(std::fabs(a - b), 0.02f) << EaseName(e) << " jumps at " << t;
        }
    }
}

// Each family's three curves are one shape: out is in turned round, and in-out is symmetric
// about its middle. Sampled over the whole of (0, 1), so the second half of every in-out
// curve is checked too, not only where the reference table looks.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},          {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},       {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},       {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},          {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},          {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        for (int i = 1; i < 40; ++i) {
            // Runs from 0.025 to 0.975. At i = 20 the symmetry check compares the middle with
            // itself, which forces an in-out value of 0.5.
            const float t = static_cast<float>(i) / 40.0f;
            // For the quad family at t = 0.25: out gives 0.4375, and 1 - in(0.75) = 1 - 0.5625 is
            // the same.
            EXPECT_NEAR(EaseValue(f[1], t), 1.0f - EaseValue(f[0], 1.0f - t), 2e-5f) << EaseName(f[1]) << " at " << t;
            EXPECT_NEAR(EaseValue(f[2], 1.0f - t), 1.0f - EaseValue(f[2], t), 2e-5f) << EaseName(f[2]) << " at " << t;
        }
    }
}

TEST(Ease, NamesRoundTripAndAcceptCommonSpellings) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(i)), e)) << EaseName(static_cast<Ease>(i));
        EXPECT_EQ(e, static_cast<Ease>(i));
    }
    struct Case {
        const char* text;
        Ease expected;
    };
    // Letter case and the separators between words (hyphen, underscore, space or none) must not
    // matter.
    for (const Case& c : {Case{"out-back", Ease::OutBack}, Case{"OutBack", Ease::OutBack},
                          Case{"in_out_quart", Ease::InOutQuart}, Case{"In Out Quart", Ease::InOutQuart},
                          Case{"LINEAR", Ease::Linear}, Case{"out-bounce", Ease::OutBounce}}) {
        Ease e = Ease::Linear;
        EXPECT_TRUE(ParseEase(c.text, e)) << c.text;
        EXPECT_EQ(e, c.expected) << c.text;
    }
    // A failed parse must leave the caller's value alone, so this starts as a curve that none of
    // the bad strings names.
    Ease untouched = Ease::InCirc;
    for (const char* bad : {"", "wobble", "out-", "in-out-", "outbackk", "---"}) {
        EXPECT_FALSE(ParseEase(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Ease::InCirc);
    }
}

}  // namespace
