// The main screen: a play button that leads to the letter selection (on the
// page of the letter to play next) and a settings button that opens the settings panel.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

/// The main screen's handler.
class MainScreenHandler final : public engine::ComponentOf<MainScreenHandler> {
public:
    MainScreenHandler() = default;
    MainScreenHandler(const MainScreenHandler& other)
        : ComponentOf(other), playButtonClip(other.playButtonClip) {}

    /// The clip the play button plays (set up by the scene).
    std::shared_ptr<engine::AudioClip> playButtonClip;

    /// Play button: selection screen on the page of the letter to play next; it reveals itself
    /// once its buttons are wired.
    void OnPlayButtonClicked();
    /// Settings button: click sound and the settings panel, on this screen.
    void OnSettingsButtonClicked();
};
