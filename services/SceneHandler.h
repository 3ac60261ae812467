// Scene switches behind the animated transition panel.
//
// A switch: touch blocked -> closing animation -> 0.5 s -> asynchronous load
// -> "Scene Loaded." -> (automatic reveal, or the new scene's own
// RevealScene) -> wait for the closing animation to have covered the screen
// -> reveal animation and OnStart -> 0.5 s -> touch released and OnEnd.
// A reveal also waits, behind the closed panel, while something holds it
// (HoldReveal: the game screen while its first mini-game is still being built).
// Every routine runs on this component, so it survives the load it performs.
// Switches are not queued: a second one started during a first runs beside it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "services/SceneEvent.h"

/// Runs scene switches and reveals.
class SceneHandler final : public engine::ComponentOf<SceneHandler> {
public:
    /// Seconds between the closing animation's start and the load, and
    /// between the reveal's start and the release of touch.
    static constexpr float TransitionDelay = 0.5f;

    /// The transition panel (activated on the first frame).
    engine::Ref<engine::GameObject> transitionObj;
    /// The panel's animator.
    engine::Ref<engine::Animator> transitionAnimator;
    /// Name of the animation state that closes the panel over the screen.
    std::string closeAnimLabel;
    /// Name of the animation state that opens the panel.
    std::string revealAnimLabel;

    /// Touch-blocker holder of scene switches (blocked until a reveal ends).
    static constexpr std::string_view SwitchHolder = "SceneSwitch";
    /// Touch-blocker holder of the transition panel shown on its own.
    static constexpr std::string_view PanelHolder = "TransitionPanel";

    /// Closes, loads scene sceneNo, then reveals it.
    void SwitchScene(int sceneNo);
    /// Closes and loads scene sceneNo; the new scene calls RevealScene itself.
    void SwitchSceneAndWait(int sceneNo);
    /// Starts a reveal and returns its event at once; fill OnStart and OnEnd
    /// right after the call (the reveal looks no earlier than the next frame).
    std::shared_ptr<SceneEvent> RevealScene();
    /// Plays the closing state now, with no wait. Touch is blocked from now
    /// until the panel has opened again (HideTransitionPanel).
    void ShowTransitionPanel();
    /// Plays the reveal state now, with no wait; touch blocked by
    /// ShowTransitionPanel comes back once the reveal has played to its end.
    void HideTransitionPanel();
    /// Holds (true) or releases (false) the reveal of scenes for one holder:
    /// a reveal waits while any holder holds it.
    void HoldReveal(std::string_view holder, bool value);

    /// Activates the transition panel.
    void Start() override;

private:
    engine::Routine LoadScene(int sceneNo, bool autoReveal);
    engine::Routine OpenScene(std::shared_ptr<SceneEvent> sceneEvent);
    void PlayState(const std::string& state);
    engine::Routine ReleaseWhenOpen();
    bool IsRevealPlaying() const;
    bool IsClosed() const;

    engine::RoutineHandle _releasePanelTouch;
    std::set<std::string, std::less<>> _revealHolders;
};
