// The standard easing curves. Evaluate maps progress t in [0, 1] to eased
// progress (0 at t = 0 and 1 at t = 1; Back and Elastic overshoot between).
#pragma once

namespace engine {

/// Easing curves. OutQuad is the default of every tween.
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
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The default ease of tweens that name none.
inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Eased progress for t in [0, 1] (t outside is clamped).
float Evaluate(Ease ease, float t);

/// An easing function of (start value, end value, progress) -> value, for
/// callers that interpolate values themselves.
using EasingFunction = float (*)(float start, float end, float t);
/// The easing function matching an ease.
EasingFunction EasingFunctionOf(Ease ease);

}  // namespace engine
