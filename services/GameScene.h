// Scene numbers of the game's screens. Scene 0 (the splash, which holds the
// services object) has no enumerator: it is never switched to.
#pragma once

/// The screens a scene switch can go to, by scene number.
enum class GameScene {
    MainScreen = 1,        ///< the main screen with the play button
    SelectionScreen = 2,   ///< the scrolling letter selection
    GameScreen = 3,        ///< the seven mini-games of a letter
    ColouringScreen = 91,  ///< the colouring pages, opened from the main screen
};
