// The settings panel: music and sounds switches bound to the persistent
// preferences, a support button that composes an e-mail, a rate-us button
// and a close button. The switches show the preferences from the handler's
// first frame on (set without firing their handlers), so IsBgmEnabled and
// IsSfxEnabled are right before the panel has ever been shown.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Toggle;
}

/// Runs the settings panel.
class SettingsHandler final : public engine::ComponentOf<SettingsHandler> {
public:
    /// The settings panel (with a direct child "CloseButton").
    engine::Ref<engine::GameObject> settings;
    /// The music switch.
    engine::Ref<engine::ui::Toggle> musicToggleBtn;
    /// The sounds switch.
    engine::Ref<engine::ui::Toggle> soundsToggleBtn;
    /// The application's version text, stored on the first frame.
    std::string VersionName;

    /// Refreshes the switches from the preferences and animates the panel in.
    void ShowSettings();
    /// Plays the click and animates the panel out.
    void HideSettings();
    /// Music switch changed: stores it, starts or pauses the music, clicks.
    void OnMusicToggled(bool status);
    /// Sounds switch changed: stores it and clicks (silent when just switched off).
    void OnSoundsToggled(bool status);
    /// Support button: clicks, then opens the support e-mail with an empty
    /// message once the parental gate grants access.
    void OnSupportClicked();
    /// Rate-us button: clicks, then opens this app's store page once the
    /// parental gate grants access.
    void OnRateUsClicked();
    /// The music switch's state (false without one).
    bool IsBgmEnabled() const;
    /// The sounds switch's state (false without one).
    bool IsSfxEnabled() const;

    /// Stores the version, sets the switches from the preferences, binds
    /// the switches and the close button, hides the panel.
    void Start() override;

private:
    void Refresh();
};
