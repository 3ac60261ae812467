// The way a child gets from the main screen to a letter's game screen:
// close a panel left open, press play on the main screen, then, on the selection screen, drag the
// paged scroll view until the letter's button is in the middle and tap it.
// Everything goes through BotInput at screen pixels, so the buttons, the
// scroll view and the touch blocker see a real finger.
#pragma once

#include <string>

#include "minigames/shared/bots/BotInput.h"

namespace autoplay {

/// Plays the main and selection screens towards one letter.
class ScreenNavigator {
public:
    /// Frames to leave the screen alone after each gesture (the press
    /// animations, the snap of the scroll view).
    static constexpr int SettleFrames = 30;

    /// Called on every frame on which the finger is free: queues the next
    /// gesture towards the letter's game screen, or nothing when the screen
    /// is not a menu or not ready (covered, still sliding in). True when it
    /// acted on a menu screen this frame.
    bool Step(BotInput& input, char letter);

    /// Gestures made so far (grows with every step towards the letter).
    int progress() const { return _gestures; }
    /// What it did last ("tap PlayButton", "drag selection to the right").
    const std::string& lastAction() const { return _lastAction; }
    /// The screen it acts on ("main screen", "selection screen", "").
    const std::string& screen() const { return _screen; }

private:
    int _gestures = 0;
    int _readyFrames = 0;
    size_t _closeTaps = 0;  // frames the current menu screen has been uncovered
    std::string _lastAction = "none yet";
    std::string _screen;
};

}  // namespace autoplay
