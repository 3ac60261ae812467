// The set-up of the game's four screens. Each function builds one scene's
// objects into the scene being loaded; content registers them as scenes
// 0 to 3 ("Scene0_Splash", "Scene1_MainScreen", "Scene2_SelectionScreen",
// "Scene3_GameScreen").
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace content {

/// Scene 0: the services object, the sound registry, and the splash video.
void BuildSplashScene();
/// Scene 1: the main screen with its play and settings buttons.
void BuildMainScene();
/// Scene 2: the letter selection screen.
void BuildSelectionScene();
/// Scene 3: the game screen with its back button and debug grid.
void BuildGameScene();

/// Registers the four scenes under their numbers and names.
void RegisterScenes();
/// Registers the letter catalogue "Assets/Json/Category.json" (label "Json"),
/// read from the file when first loaded; an empty path reads
/// <assets>/data/Category.json. A file that cannot be read fails the load
/// with one error line.
void RegisterCategoryCatalogue(const std::string& path = {});

/// The scene's main camera: tagged "MainCamera", orthographic size 7.2,
/// with the screens' bright background.
engine::GameObject& CreateMainCamera();

}  // namespace content
