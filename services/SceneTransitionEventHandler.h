// Receives the events placed in the transition panel's animations and
// publishes whether the closing animation has covered the screen.
//
// The closing animation calls OnLoadingAnimationStart when it begins and
// OnLoadingAnimationComplete once the panel covers the screen, and
// PlayLoadingAnimationSound where the transition sound belongs. The flag
// stays true from the end of one closing animation to the start of the next.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

/// The transition panel's animation-event receiver.
class SceneTransitionEventHandler final : public engine::ComponentOf<SceneTransitionEventHandler> {
public:
    SceneTransitionEventHandler() = default;
    /// A clone counts itself when it wakes, not before.
    SceneTransitionEventHandler(const SceneTransitionEventHandler& other) : ComponentOf(other) {}

    /// Name of the registry clip played by PlayLoadingAnimationSound.
    static constexpr std::string_view TransitionClipName = "transition";

    /// True once a closing animation has finished; false at the start of the
    /// run and while a closing animation runs.
    static bool IsLoadAnimationComplete() { return _isLoadAnimationComplete; }

    /// Animation event: a closing animation begins.
    void OnLoadingAnimationStart();
    /// Animation event: the panel covers the screen.
    void OnLoadingAnimationComplete();
    /// Animation event: plays the registry's "transition" clip through the facade.
    void PlayLoadingAnimationSound();

    /// Dispatches the three animation events by name.
    bool HandleMessage(std::string_view operation) override;
    /// The first handler of a run resets the flag.
    void Awake() override;
    /// Counts itself out.
    void OnDestroy() override;

private:
    static inline bool _isLoadAnimationComplete = false;
    static inline int _liveHandlers = 0;
    bool _counted = false;
};
