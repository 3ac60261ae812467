/*
 * Binds each scene number and name to the function that builds that scene, so loading by number or
 * name runs the right builder; the colouring scene brings its number from its own header.
 */
#include "content/colouring/ColouringScene.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Scene.h"
#include "flow/SceneNames.h"

namespace content {

void RegisterScenes() {
    engine::SceneManager::RegisterScene(0, std::string(SceneNames::Splash), BuildSplashScene);
    engine::SceneManager::RegisterScene(1, std::string(SceneNames::MainScreen), BuildMainScene);
    engine::SceneManager::RegisterScene(2, std::string(SceneNames::SelectionScreen),
                                        BuildSelectionScene);
    engine::SceneManager::RegisterScene(3, std::string(SceneNames::GameScreen), BuildGameScene);
    engine::SceneManager::RegisterScene(ColouringSceneNumber, "Colouring", BuildColouringScene);
}

}  // namespace content
