// The animation state machine of the tutorial hand. Content builds the hand
// template (a pointing-hand picture) and puts an Animator with this
// controller on the picture object, a child of the template's root, so that
// the animation's scale and tilt never fight the position the demonstration
// routines give the root.
//
// The bool "Hold" presses and releases (Idle -> Press -> Held, then Release
// -> Idle when it turns false); the trigger "Click" plays one tap from any
// state and returns to Idle. Every state has a real length, which the
// demonstration routines wait for.
#pragma once

#include <memory>

#include "engine/animation/Animator.h"

/// Builds the hand's controller data.
struct HandAnimation {
    /// Resting pose with a gentle bob (loops).
    static constexpr const char* IdleState = "Idle";
    /// Pressing down onto a piece.
    static constexpr const char* PressState = "Press";
    /// Holding the piece while the hand moves (loops).
    static constexpr const char* HeldState = "Held";
    /// Letting go.
    static constexpr const char* ReleaseState = "Release";
    /// One tap.
    static constexpr const char* TapState = "Tap";

    /// Seconds of each state.
    static constexpr float IdleLength = 0.6f;
    static constexpr float PressLength = 0.25f;
    static constexpr float HeldLength = 0.5f;
    static constexpr float ReleaseLength = 0.25f;
    static constexpr float TapLength = 0.6f;

    /// Scale of the picture while pressed, as a factor of its rest scale.
    static constexpr float PressedScale = 0.85f;

    /// The controller: the states above, the bool "Hold" and the trigger "Click".
    static std::shared_ptr<const engine::AnimatorController> BuildController();
};
