/*
 * Turns animation events, which arrive as names, into a static flag that scene switches poll.
 * Being static, the flag is shared by all handlers, and a count of live ones decides when it
 * resets.
 */
#include "services/SceneTransitionEventHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "services/NamedClipSource.h"
#include "services/PluginManager.h"

void SceneTransitionEventHandler::Awake() {
    // A new run (or a new engine in tests) starts with the panel open.
    if (_liveHandlers == 0) _isLoadAnimationComplete = false;
    ++_liveHandlers;
    _counted = true;
}

void SceneTransitionEventHandler::OnDestroy() {
    // A handler destroyed before it woke was not counted. Subtracting it from a count of 1 would
    // give 0, and the next Awake would reset the flag in mid-run.
    if (_counted) --_liveHandlers;
    _counted = false;
}

void SceneTransitionEventHandler::OnLoadingAnimationStart() {
    _isLoadAnimationComplete = false;
}

void SceneTransitionEventHandler::OnLoadingAnimationComplete() {
    _isLoadAnimationComplete = true;
}

void SceneTransitionEventHandler::PlayLoadingAnimationSound() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    NamedClipSource* registry = engine::GameObject::FindObjectOfType<NamedClipSource>();
    if (!registry) return;
    facade->PlaySound(registry->GetAudioClip(std::string(TransitionClipName)));
}

bool SceneTransitionEventHandler::HandleMessage(std::string_view operation) {
    if (operation == "OnLoadingAnimationStart") {
        OnLoadingAnimationStart();
    } else if (operation == "OnLoadingAnimationComplete") {
        OnLoadingAnimationComplete();
    } else if (operation == "PlayLoadingAnimationSound") {
        PlayLoadingAnimationSound();
    } else {
        // Tells the caller that the name is not one of the three handled here.
        return false;
    }
    return true;
}
