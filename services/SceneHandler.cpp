/*
 * Drives the transition panel's animator and the touch blocker through coroutines that carry a
 * scene switch from closing to reveal. LoadScene takes the SwitchHolder block and OpenScene gives
 * it back, so a load without automatic reveal keeps touch blocked until RevealScene is called. The
 * panel shown on its own uses PanelHolder instead, with _releasePanelTouch as its pending release.
 */
#include "services/SceneHandler.h"

#include "engine/core/Scene.h"
#include "services/Log.h"
#include "services/PluginManager.h"
#include "services/SceneTransitionEventHandler.h"

namespace {

void BlockTouch(std::string_view holder, bool value) {
    if (PluginManager* facade = PluginManager::Instance()) facade->BlockTouch(holder, value);
}

}  // namespace

void SceneHandler::Start() {
    if (engine::GameObject* panel = transitionObj.get()) panel->SetActive(true);
}

void SceneHandler::SwitchScene(int sceneNo) {
    StartRoutine(LoadScene(sceneNo, true));
}

void SceneHandler::SwitchSceneAndWait(int sceneNo) {
    StartRoutine(LoadScene(sceneNo, false));
}

std::shared_ptr<SceneEvent> SceneHandler::RevealScene() {
    auto sceneEvent = std::make_shared<SceneEvent>();
    StartRoutine(OpenScene(sceneEvent));
    return sceneEvent;
}

void SceneHandler::ShowTransitionPanel() {
    // A release still pending from an earlier reveal would see its state replaced by the closing
    // one and free touch behind the closed panel.
    StopRoutine(_releasePanelTouch);
    BlockTouch(PanelHolder, true);
    PlayState(closeAnimLabel);
}

void SceneHandler::HideTransitionPanel() {
    PlayState(revealAnimLabel);
    StopRoutine(_releasePanelTouch);
    _releasePanelTouch = StartRoutine(ReleaseWhenOpen());
}

engine::Routine SceneHandler::ReleaseWhenOpen() {
    // The reveal state plays from this frame on; touch comes back once it
    // has played to its end (or something else replaced it).
    co_await engine::NextFrame();
    co_await engine::WaitUntil([this] { return !IsRevealPlaying(); });
    BlockTouch(PanelHolder, false);
}

// False without an animator, so ReleaseWhenOpen cannot wait forever.
bool SceneHandler::IsRevealPlaying() const {
    engine::Animator* animator = transitionAnimator.get();
    return animator && animator->currentStateName() == revealAnimLabel &&
           animator->currentStateTime() < animator->GetCurrentStateLength();
}

// Needs both tests: the completion flag stays true after a reveal, and the state name alone
// matches while the panel is still closing.
bool SceneHandler::IsClosed() const {
    engine::Animator* animator = transitionAnimator.get();
    return animator && animator->currentStateName() == closeAnimLabel &&
           SceneTransitionEventHandler::IsLoadAnimationComplete();
}

void SceneHandler::PlayState(const std::string& state) {
    if (engine::Animator* animator = transitionAnimator.get()) animator->Play(state);
}

engine::Routine SceneHandler::LoadScene(int sceneNo, bool autoReveal) {
    BlockTouch(SwitchHolder, true);
    // The switch takes over a transition panel that is closed already (a
    // screen leaving from behind it): no second closing, and its own hold
    // replaces the panel's.
    StopRoutine(_releasePanelTouch);
    // Released only after SwitchHolder is taken, so touch is not free in between.
    BlockTouch(PanelHolder, false);
    if (!IsClosed()) PlayState(closeAnimLabel);
    co_await engine::WaitForSeconds(TransitionDelay);

    // Shared with the completion callback, so the flag outlives whichever of the two ends first.
    auto loaded = std::make_shared<bool>(false);
    engine::AsyncOperationHandle load = engine::SceneManager::LoadSceneAsync(sceneNo);
    // Without an operation no callback would come, so the load counts as done.
    if (load.op)
        load.op->OnCompleted([loaded] { *loaded = true; });
    else
        *loaded = true;
    auto isLoaded = [loaded] { return *loaded; };
    co_await engine::WaitUntil(isLoaded);

    Log::Print("Scene Loaded.");
    if (autoReveal) RevealScene();
}

// Holds are not counted: two holds under one name end with one release, and releasing an unknown
// name does nothing.
void SceneHandler::HoldReveal(std::string_view holder, bool value) {
    if (value)
        _revealHolders.emplace(holder);
    else if (auto it = _revealHolders.find(holder); it != _revealHolders.end())
        _revealHolders.erase(it);
}

engine::Routine SceneHandler::OpenScene(std::shared_ptr<SceneEvent> sceneEvent) {
    co_await engine::WaitUntil([this] {
        return SceneTransitionEventHandler::IsLoadAnimationComplete() && _revealHolders.empty();
    });
    PlayState(revealAnimLabel);
    if (sceneEvent->OnStart) sceneEvent->OnStart();
    co_await engine::WaitForSeconds(TransitionDelay);
    BlockTouch(SwitchHolder, false);
    if (sceneEvent->OnEnd) sceneEvent->OnEnd();
}
