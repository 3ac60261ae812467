// The names under which the four screens are registered; the sound
// registry follows scene changes by these names.
#pragma once

#include <string_view>

/// Registered names of the game's scenes, by scene number.
struct SceneNames {
    /// Scene 0: the splash, which also holds the services object.
    static constexpr std::string_view Splash = "Scene0_Splash";
    /// Scene 1: the main screen.
    static constexpr std::string_view MainScreen = "Scene1_MainScreen";
    /// Scene 2: the letter selection screen.
    static constexpr std::string_view SelectionScreen = "Scene2_SelectionScreen";
    /// Scene 3: the game screen.
    static constexpr std::string_view GameScreen = "Scene3_GameScreen";
};
