#include "services/SceneHandler.h"

#include "engine/core/Scene.h"
#include "services/Log.h"
#include "services/PluginManager.h"
#include "services/SceneTransitionEventHandler.h"

namespace {

void BlockTouch(bool value) {
    if (PluginManager* facade = PluginManager::Instance()) facade->BlockTouch(value);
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
    PlayState(closeAnimLabel);
}

void SceneHandler::HideTransitionPanel() {
    PlayState(revealAnimLabel);
}

void SceneHandler::PlayState(const std::string& state) {
    if (engine::Animator* animator = transitionAnimator.get()) animator->Play(state);
}

engine::Routine SceneHandler::LoadScene(int sceneNo, bool autoReveal) {
    BlockTouch(true);
    ShowTransitionPanel();
    co_await engine::WaitForSeconds(TransitionDelay);

    auto loaded = std::make_shared<bool>(false);
    engine::AsyncOperationHandle load = engine::SceneManager::LoadSceneAsync(sceneNo);
    if (load.op)
        load.op->OnCompleted([loaded] { *loaded = true; });
    else
        *loaded = true;
    auto isLoaded = [loaded] { return *loaded; };
    co_await engine::WaitUntil(isLoaded);

    Log::Print("Scene Loaded.");
    if (autoReveal) RevealScene();
}

engine::Routine SceneHandler::OpenScene(std::shared_ptr<SceneEvent> sceneEvent) {
    co_await engine::WaitUntil(
        [] { return SceneTransitionEventHandler::IsLoadAnimationComplete(); });
    HideTransitionPanel();
    if (sceneEvent->OnStart) sceneEvent->OnStart();
    co_await engine::WaitForSeconds(TransitionDelay);
    BlockTouch(false);
    if (sceneEvent->OnEnd) sceneEvent->OnEnd();
}
