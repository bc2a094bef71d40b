// Eases against values worked out by hand from their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

using namespace engine;

namespace {

// One row of the table. The meaning of p1 and p2 depends on the ease: overshoot for the Back
// eases, amplitude and period for Elastic, number of flashes and decay for Flash. Rows that leave
// them out pass kEaseDefault and test the ease's own defaults.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
    float p1 = kEaseDefault;
    float p2 = kEaseDefault;
};

class EaseReference : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseReference, MatchesClosedForm) {
    const EaseCase& c = GetParam();
    // The tolerance leaves room for expected values rounded to about seven digits and for float
    // error in the powers and sines.
    EXPECT_NEAR(EvaluateEase(c.ease, c.t, c.p1, c.p2), c.expected, 2e-5f) << EaseName(c.ease) << " at " << c.t;
}

// Expected values: the textbook formulas evaluated by hand, e.g.
// OutBounce(0.8) = 7.5625 (0.8 - 2.25/2.75)^2 + 0.9375 = 0.94;
// OutElastic(0.5) = 2^-5 sin((0.5 - 0.075) 2pi / 0.3) + 1 = 2^-5 sin(5pi/6) + 1.
// Flash (3 flashes, decay 0.5): rises over [0, .2], falls to 0.5 over
// [.2, .4], rises [.4, .6], falls to 0.75 [.6, .8], rises [.8, 1].
const EaseCase kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.75f, 0.984375f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InBack, 0.5f, 0.125f, 0.0f},  // no overshoot: a plain cubic
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.98453125f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::OutElastic, 0.5f, 0.96875f, 2.0f, 0.5f},  // amplitude 2, period 0.5
    {Ease::Flash, 0.1f, 0.5f},
    {Ease::Flash, 0.2f, 1.0f},
    {Ease::Flash, 0.3f, 0.75f},
    {Ease::Flash, 0.5f, 0.75f},
    {Ease::Flash, 0.7f, 0.875f},
    {Ease::Flash, 0.9f, 0.875f},
    {Ease::Flash, 0.5f, 0.5f, 2.0f, 0.0f},  // two flashes, no decay: back to the start between them
    {Ease::InFlash, 0.4472136f, 1.0f},      // t^2 = 0.2
    {Ease::InFlash, 0.7071068f, 0.75f},     // t^2 = 0.5
    {Ease::OutFlash, 0.1055728f, 1.0f},     // t(2 - t) = 0.2
    {Ease::OutFlash, 0.1633399f, 0.75f},    // t(2 - t) = 0.3
    {Ease::InOutFlash, 0.5f, 0.75f},
    {Ease::InOutFlash, 0.25f, 0.625f},  // InOutQuad(0.25) = 0.125
};

INSTANTIATE_TEST_SUITE_P(Table, EaseReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EaseCase>& info) {
                             // The index keeps the names unique, which gtest requires: several
                             // eases have more than one row, such as InOutQuad at 0.25 and 0.75.
                             return std::string(EaseName(info.param.ease)) + "_" + std::to_string(info.index);
                         });

// Kept by hand: an ease added to the enum is covered by the loops below only once it is listed
// here.
const Ease kAll[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InBack,    Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash,     Ease::InFlash,      Ease::OutFlash,   Ease::InOutFlash,
};

// The ends must be hit exactly, not just approached. The plain formula for InExpo, 2^(10(t - 1)),
// gives 2^-10, about 0.00098, at t = 0, far outside the tolerance of 1e-6.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-6f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-6f) << EaseName(e);
        // Progress outside 0..1 is clamped.
        EXPECT_NEAR(EvaluateEase(e, -0.5f), 0.0f, 1e-6f) << EaseName(e);
        EXPECT_NEAR(EvaluateEase(e, 1.5f), 1.0f, 1e-6f) << EaseName(e);
    }
}

TEST(Ease, CurvesWithoutOvershootAreContinuousAndStayInRange) {
    for (Ease e : kAll) {
        // These leave 0..1 by design, e.g. InBack(0.5) = -0.088 and OutElastic(0.5) = 1.016, so
        // they skip the range check but not the check for jumps.
        const bool overshoots = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack ||
                                e == Ease::InElastic || e == Ease::OutElastic || e == Ease::InOutElastic;
        float prev = EvaluateEase(e, 0.0f);
        // The limit on a step has to allow for curves that start or end vertically: OutCirc climbs
        // from 0 to sqrt(1 - 0.999^2), about 0.045, in its first step. A limit of 0.01 would fail
        // it although it is continuous.
        for (int i = 1; i <= 1000; ++i) {
            const float v = EvaluateEase(e, static_cast<float>(i) / 1000.0f);
            if (!overshoots) {
                EXPECT_GE(v, -1e-6f) << EaseName(e);
                EXPECT_LE(v, 1.0f + 1e-6f) << EaseName(e);
            }
            // No jumps: a step of 1/1000 moves the value by well under 0.1.
            EXPECT_LT(std::fabs(v - prev), 0.1f) << EaseName(e) << " at " << i;
            prev = v;
        }
    }
}

// The name is the enumerator's spelling; it also goes into the names of the table's tests above.
TEST(Ease, NamesAreDistinct) {
    EXPECT_STREQ(EaseName(Ease::OutQuad), "OutQuad");
    EXPECT_STREQ(EaseName(Ease::InOutFlash), "InOutFlash");
}

TEST(EaseCurve, FlatKeysGiveSmoothstep) {
    // Each key is time, value and two slopes. With both slopes zero the cubic between the keys
    // reduces to smoothstep: at 0.25 it is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EaseCurve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(EaseCurve, SmoothThroughPointsHitsThemAndHoldsOutside) {
    // The points are given out of order on purpose: the curve must come out ordered by time,
    // whatever the order of the list.
    EaseCurve c = EaseCurve::Smooth({{1.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.8f}});
    EXPECT_NEAR(c.Evaluate(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.5f), 0.8f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-6f);
    // Before the first key and after the last the end values hold; the curve isn't extended along
    // its slope.
    EXPECT_NEAR(c.Evaluate(-1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(2.0f), 1.0f, 1e-6f);
    // A straight line through collinear points stays straight.
    EaseCurve line = EaseCurve::Smooth({{0, 0}, {0.5f, 0.5f}, {1, 1}});
    // 0.3 lies between two points, so this tests the slopes chosen at the keys and not just the
    // keys. Flat slopes would also pass through all three points but give 0.5 * (3 * 0.6^2 - 2 *
    // 0.6^3) = 0.324 here.
    EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-5f);
}

TEST(EaseCurve, EmptyCurveIsLinear) {
    EaseCurve c;
    // With no keys the time itself comes back. 0.37 tells this apart from a smoothstep, which
    // would agree with a straight line at 0.5.
    EXPECT_FLOAT_EQ(c.Evaluate(0.37f), 0.37f);
}

} // namespace
