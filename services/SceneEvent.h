// What a scene that reveals itself learns about its reveal.
#pragma once

#include <functional>

/// Returned by RevealScene; the caller fills the actions right after the call
/// and owns the record (shared with the reveal routine).
struct SceneEvent {
    /// Runs when the reveal animation starts (none: nothing runs).
    std::function<void()> OnStart;
    /// Runs when the reveal is over and touch has been released.
    std::function<void()> OnEnd;
};
