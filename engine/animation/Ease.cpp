/*
 * Computes easing curves as closed formulas of progress, in two forms. Evaluate picks the curve at
 * run time from the enum value; EasingFunctionOf returns a plain function pointer with the curve
 * fixed at compile time, which blends a start and an end value through the same Evaluate. Nothing
 * here holds state, so calls may come in any order.
 */
#include "engine/animation/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

// BackC1 sets how far the Back curves overshoot, about 0.1 beyond the range. BackC2 is larger
// because InOutBack halves its result, and BackC3 exceeds BackC1 by 1 so that InBack ends at
// exactly BackC3 - BackC1 = 1.
constexpr float BackC1 = 1.70158f;
constexpr float BackC2 = BackC1 * 1.525f;
constexpr float BackC3 = BackC1 + 1.0f;

// Four parabolas with the same steepness, each shifted to its own low point and raised so that
// neighbours meet at 1. At t = 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.045, which
// gives 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// The ease is a template argument because an EasingFunction pointer has no room to carry it.
template <Ease E>
float EaseFn(float start, float end, float t) {
    return start + (end - start) * Evaluate(E, t);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The circular curves depend on this clamp: t above 1 would put a negative number under their
    // square roots.
    t = Mathf::Clamp01(t);
    const float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The InOut curves join two half-size copies at t = 0.5, the second mirrored: 0.25
            // gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the exact end is
            // returned by hand. The other Expo curves do the same.
            return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InElastic: {
            if (t == 0 || t == 1) return t;
            // One swing takes 3 units of t * 10, or 0.3 of the progress. The 10.75 offset puts the
            // sine at -1 when t = 1, so the curve arrives at 1.
            const float c4 = 2 * pi / 3;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            if (t == 0 || t == 1) return t;
            const float c4 = 2 * pi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            const float c5 = 2 * pi / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                       : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        }
        case Ease::InBack:
            return BackC3 * t * t * t - BackC1 * t * t;
        case Ease::OutBack:
            // t - 1 is zero or negative here; pow accepts that because the exponents are whole
            // numbers.
            return 1 + BackC3 * std::pow(t - 1, 3.0f) + BackC1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f
                       ? (std::pow(2 * t, 2.0f) * ((BackC2 + 1) * 2 * t - BackC2)) / 2
                       : (std::pow(2 * t - 2, 2.0f) * ((BackC2 + 1) * (t * 2 - 2) + BackC2) + 2) /
                             2;
        case Ease::InBounce:
            // The In form is the Out form turned about its centre: progress runs from the other
            // end and the result is taken from 1.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then behaves as Linear, as it does in
    // EasingFunctionOf.
    return t;
}

EasingFunction EasingFunctionOf(Ease ease) {
    switch (ease) {
// A template argument must be a constant, so each ease needs a case of its own. An ease added to
// the enum needs a line here as well as a case in Evaluate, or it falls back to Linear.
#define ENGINE_EASE_CASE(E) \
    case Ease::E:           \
        return &EaseFn<Ease::E>;
        ENGINE_EASE_CASE(Linear)
        ENGINE_EASE_CASE(InSine)
        ENGINE_EASE_CASE(OutSine)
        ENGINE_EASE_CASE(InOutSine) ENGINE_EASE_CASE(InQuad) ENGINE_EASE_CASE(OutQuad)
            ENGINE_EASE_CASE(InOutQuad) ENGINE_EASE_CASE(InCubic) ENGINE_EASE_CASE(OutCubic)
                ENGINE_EASE_CASE(InOutCubic) ENGINE_EASE_CASE(InQuart) ENGINE_EASE_CASE(OutQuart)
                    ENGINE_EASE_CASE(InOutQuart) ENGINE_EASE_CASE(InQuint)
                        ENGINE_EASE_CASE(OutQuint) ENGINE_EASE_CASE(InOutQuint)
                            ENGINE_EASE_CASE(InExpo) ENGINE_EASE_CASE(OutExpo)
                                ENGINE_EASE_CASE(InOutExpo) ENGINE_EASE_CASE(InCirc)
                                    ENGINE_EASE_CASE(OutCirc) ENGINE_EASE_CASE(InOutCirc)
                                        ENGINE_EASE_CASE(InElastic) ENGINE_EASE_CASE(OutElastic)
                                            ENGINE_EASE_CASE(InOutElastic) ENGINE_EASE_CASE(InBack)
                                                ENGINE_EASE_CASE(OutBack)
                                                    ENGINE_EASE_CASE(InOutBack)
                                                        ENGINE_EASE_CASE(InBounce)
                                                            ENGINE_EASE_CASE(OutBounce)
                                                                ENGINE_EASE_CASE(InOutBounce)
#undef ENGINE_EASE_CASE
    }
    return &EaseFn<Ease::Linear>;
}

}  // namespace engine
