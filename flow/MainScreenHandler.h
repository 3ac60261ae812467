// The main screen: a play button that leads to the letter selection (on the
// page of the letter to play next) and a settings button that opens the
// settings panel. The back key (Escape) asks before leaving the game: a
// parent leaving must be easy, a child's stray key press must not quit.
#pragma once

#include <memory>
#include <string_view>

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
    /// The back key: a dialog asks whether to leave; "Leave" ends the game.
    void OnBackKeyPressed();

    static constexpr std::string_view LeaveQuestion = "Leave the game?";
    static constexpr std::string_view LeaveLabel = "Leave";
    static constexpr std::string_view StayLabel = "Stay";

    /// Makes the back key ask before leaving while this screen is open.
    void Start() override;
    void OnDestroy() override;
};
