// Easing curves: pure functions of the normalized time t in [0, 1] that give
// the normalized progress of a tween. Every curve starts at 0 and ends at 1;
// the Out form of a family is the In form played backwards and upside down,
// out(t) = 1 - in(1 - t), and InOut runs In over the first half and Out over
// the second. Back and Elastic overshoot the [0, 1] range on the way.
//
// The curves are constexpr so that they can be checked at compile time. The
// few transcendental functions they need come from small series when the
// compiler evaluates them and from <cmath> at run time; both agree to float
// precision.
#pragma once

#include <cmath>
#include <type_traits>

namespace engine {

enum class Ease {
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

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

namespace ease_math {

inline constexpr double kPi = 3.14159265358979323846;

// sin(x) for any x: reduced to [-pi, pi], then a Taylor series.
constexpr double SinSeries(double x) {
    double turns = x / (2 * kPi);
    long long whole = static_cast<long long>(turns < 0 ? turns - 0.5 : turns + 0.5);
    x -= static_cast<double>(whole) * 2 * kPi;
    double term = x, sum = x;
    for (int n = 1; n < 14; ++n) {
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// 2^x: the whole part by repeated multiplication, the rest by the series of e^(f ln 2).
constexpr double Exp2Series(double x) {
    long long whole = static_cast<long long>(x < 0 ? x - 1 : x);
    if (static_cast<double>(whole) > x) --whole;
    double f = (x - static_cast<double>(whole)) * 0.69314718055994530942;
    double term = 1, sum = 1;
    for (int n = 1; n < 20; ++n) {
        term *= f / n;
        sum += term;
    }
    double scale = 1;
    for (long long i = 0; i < whole; ++i) scale *= 2;
    for (long long i = 0; i > whole; --i) scale /= 2;
    return sum * scale;
}

constexpr double SqrtNewton(double x) {
    if (x <= 0) return 0;
    double r = x > 1 ? x : 1;
    for (int i = 0; i < 60; ++i) r = 0.5 * (r + x / r);
    return r;
}

constexpr float Sin(float x) {
    if (std::is_constant_evaluated()) return static_cast<float>(SinSeries(x));
    return std::sin(x);
}
constexpr float Cos(float x) {
    if (std::is_constant_evaluated()) return static_cast<float>(SinSeries(x + kPi / 2));
    return std::cos(x);
}
constexpr float Exp2(float x) {
    if (std::is_constant_evaluated()) return static_cast<float>(Exp2Series(x));
    return std::exp2(x);
}
constexpr float Sqrt(float x) {
    if (std::is_constant_evaluated()) return static_cast<float>(SqrtNewton(x));
    return std::sqrt(x < 0 ? 0 : x);
}

}  // namespace ease_math

namespace ease {

inline constexpr float kPiF = static_cast<float>(ease_math::kPi);
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;
inline constexpr float kElastic = 2 * kPiF / 3;
inline constexpr float kElasticInOut = 2 * kPiF / 4.5f;

constexpr float Linear(float t) {
    return t;
}

constexpr float InSine(float t) {
    return 1 - ease_math::Cos(t * kPiF / 2);
}
constexpr float OutSine(float t) {
    return ease_math::Sin(t * kPiF / 2);
}
constexpr float InOutSine(float t) {
    return -(ease_math::Cos(kPiF * t) - 1) / 2;
}

// t^n and the matching Out and InOut forms, for the polynomial families.
constexpr float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
constexpr float InPower(float t, int n) {
    return Power(t, n);
}
constexpr float OutPower(float t, int n) {
    return 1 - Power(1 - t, n);
}
constexpr float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

constexpr float InExpo(float t) {
    return t <= 0 ? 0 : ease_math::Exp2(10 * t - 10);
}
constexpr float OutExpo(float t) {
    return t >= 1 ? 1 : 1 - ease_math::Exp2(-10 * t);
}
constexpr float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? ease_math::Exp2(20 * t - 10) / 2 : (2 - ease_math::Exp2(-20 * t + 10)) / 2;
}

constexpr float InCirc(float t) {
    return 1 - ease_math::Sqrt(1 - t * t);
}
constexpr float OutCirc(float t) {
    return ease_math::Sqrt(1 - (t - 1) * (t - 1));
}
constexpr float InOutCirc(float t) {
    return t < 0.5f ? (1 - ease_math::Sqrt(1 - (2 * t) * (2 * t))) / 2
                    : (ease_math::Sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
}

constexpr float InBack(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
constexpr float OutBack(float t) {
    float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
constexpr float InOutBack(float t) {
    constexpr float c = kBackInOut;
    return t < 0.5f ? (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2
                    : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
}

constexpr float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return -ease_math::Exp2(10 * t - 10) * ease_math::Sin((10 * t - 10.75f) * kElastic);
}
constexpr float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return ease_math::Exp2(-10 * t) * ease_math::Sin((10 * t - 0.75f) * kElastic) + 1;
}
constexpr float InOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float s = ease_math::Sin((20 * t - 11.125f) * kElasticInOut);
    return t < 0.5f ? -(ease_math::Exp2(20 * t - 10) * s) / 2 : ease_math::Exp2(-20 * t + 10) * s / 2 + 1;
}

constexpr float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
constexpr float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
constexpr float InOutBounce(float t) {
    return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

}  // namespace ease

// The raw curve, for t anywhere in [0, 1].
constexpr float EaseCurve(Ease e, float t) {
    using namespace ease;
    switch (e) {
        case Ease::Linear:
            return Linear(t);
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return OutSine(t);
        case Ease::InOutSine:
            return InOutSine(t);
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    return t;
}

// What tweens use: t is clamped to [0, 1], and the two ends are exact, so a
// finished tween lands on its end value without rounding drift.
constexpr float EaseEval(Ease e, float t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    return EaseCurve(e, t);
}

const char* EaseName(Ease e);

}  // namespace engine
