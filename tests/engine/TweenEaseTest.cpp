// The easing curves: their ends, the mirror law between In and Out, the
// symmetry of InOut, a few known values, and the compile-time curves agreeing
// with the run-time ones.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct Family {
    const char* name;
    Ease in, out, inOut;
    bool squeezed = true;  // InOut is In over the first half (Back and Elastic use their own constants)
};

constexpr Family kFamilies[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

constexpr float kTimes[] = {0.0f,  0.05f, 0.1f, 0.2f,  0.25f, 0.3f, 0.4f,  0.45f, 0.5f,
                            0.55f, 0.6f,  0.7f, 0.75f, 0.8f,  0.9f, 0.95f, 1.0f};

// Checked by the compiler itself.
static_assert(EaseEval(Ease::OutBounce, 1.0f) == 1.0f);
static_assert(EaseEval(Ease::InElastic, 0.0f) == 0.0f);
static_assert(EaseEval(Ease::OutQuad, 0.5f) == 0.75f);
static_assert(EaseEval(Ease::Linear, 2.0f) == 1.0f && EaseEval(Ease::Linear, -1.0f) == 0.0f);

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EaseEval(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseEval(e, 1.0f), 1.0f);
        // The raw formulas get there on their own, not only through the clamp.
        EXPECT_NEAR(EaseCurve(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EaseCurve(e, 1.0f), 1.0f, 1e-5f);
        // Outside [0, 1] a tween holds its ends.
        EXPECT_EQ(EaseEval(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseEval(e, 1.5f), 1.0f);
        EXPECT_EQ(EaseEval(e, std::nanf("")), 0.0f);
    }
}

TEST(Ease, OutIsInMirroredAndInOutIsPointSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        for (float t : kTimes) {
            SCOPED_TRACE(t);
            EXPECT_NEAR(EaseEval(f.out, t), 1 - EaseEval(f.in, 1 - t), 2e-5f);
            EXPECT_NEAR(EaseEval(f.inOut, t), 1 - EaseEval(f.inOut, 1 - t), 2e-5f);
            if (f.squeezed && t <= 0.5f) {
                EXPECT_NEAR(EaseEval(f.inOut, t), EaseEval(f.in, 2 * t) / 2, 2e-5f);
            }
        }
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below 0 before it goes
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots before it settles
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first bounce touches the ground
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseEval(c.ease, c.t), c.expected, 1e-5f);
    }
}

// The compile-time series must give the same curves as <cmath>.
template <Ease E>
constexpr std::array<float, std::size(kTimes)> CompileTimeTable() {
    std::array<float, std::size(kTimes)> out{};
    for (size_t i = 0; i < std::size(kTimes); ++i) out[i] = EaseCurve(E, kTimes[i]);
    return out;
}

template <Ease E>
void ExpectSameAtRunTime() {
    constexpr auto table = CompileTimeTable<E>();
    SCOPED_TRACE(EaseName(E));
    for (size_t i = 0; i < std::size(kTimes); ++i) {
        volatile float t = kTimes[i];  // keeps this one out of the compiler's hands
        EXPECT_NEAR(table[i], EaseCurve(E, t), 2e-6f) << "t=" << kTimes[i];
    }
}

TEST(Ease, CompileTimeCurvesMatchRunTime) {
    ExpectSameAtRunTime<Ease::InSine>();
    ExpectSameAtRunTime<Ease::InOutSine>();
    ExpectSameAtRunTime<Ease::InExpo>();
    ExpectSameAtRunTime<Ease::InOutExpo>();
    ExpectSameAtRunTime<Ease::OutCirc>();
    ExpectSameAtRunTime<Ease::InOutCirc>();
    ExpectSameAtRunTime<Ease::InElastic>();
    ExpectSameAtRunTime<Ease::OutElastic>();
    ExpectSameAtRunTime<Ease::InOutElastic>();
}

}  // namespace
