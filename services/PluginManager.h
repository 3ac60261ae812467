// The services facade: the one object through which screens and mini-games
// reach audio, scene switches, the touch blocker, the pop-up dialog, the
// settings panel, the parental gate, asset loading, the store-rating prompt,
// the legal links and the Android back key.
//
// It sits on the long-lived services object of scene 0 beside the handlers
// that do the work. The first facade created becomes the instance and moves
// its object to the persistent scene; a later one (scene 0 loaded again)
// destroys its own object at creation. Its first-frame set-up (gathering the
// handlers, creating the asset loader) runs before any other component's
// first frame (ExecutionOrder -1000). Operations are thin forwards; each is
// safe when its handler is missing (it logs and does nothing).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"
#include "services/AddressableAssetHandler.h"
#include "services/AudioHandler.h"
#include "services/AudioPairs.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/SceneEvent.h"

class SceneHandler;
class SettingsHandler;
class TouchBlockHandler;
class PopUpDialogHandler;
class ParentalGateHandler;

/// The services facade (one live instance per run).
class PluginManager final : public engine::ComponentOf<PluginManager> {
public:
    /// The text logged when the application has been configured.
    static constexpr std::string_view ConfigurationLog =
        "App configuration\nBackground thread priority: HIGH\nTarget frame rate: MAX\n"
        "Multitouch enabled: FALSE\nSleep mode: NEVER SLEEP";
    /// Frame rate asked for at start, frames per second.
    static constexpr int TargetFrameRate = 300;

    PluginManager();
    /// A copy keeps the set-up fields (sounds, labels, log switch), not the run state.
    PluginManager(const PluginManager& other);
    /// Releases the asset loader.
    ~PluginManager() override;

    /// The live facade, or null when there is none.
    static PluginManager* Instance();

    /// Shared interface sounds (set up by content).
    std::vector<AudioPairs> commonSounds;
    /// Log switch read by Log::Print and Log::PrintError; on from the start.
    bool showLog = true;

    /// The label table handed to the asset loader, in fill order.
    const AssetLabelTable& addressablesLabelsAndTypes() const {
        return _addressablesLabelsAndTypes;
    }
    /// The asset loader (null before the first frame).
    AddressableAssetHandler* addressableAssetHandler() const {
        return _addressableAssetHandler.get();
    }

    // --- audio ---
    /// Starts the music player.
    void PlayBgSound();
    /// Pauses the music player.
    void PauseBgMusic();
    /// Installs new music (started when music is switched on).
    void ChangeBgSound(std::shared_ptr<engine::AudioClip> clip);
    /// Loads an audio clip by key, then installs it as the music.
    void ChangeBgSound(const std::string& assetKey);
    /// Plays the clip of the first commonSounds entry for the sound (none: silent).
    void PlaySound(CommonSound sound);
    /// Plays a clip once on the effect player (when sounds are switched on).
    void PlaySound(std::shared_ptr<engine::AudioClip> clip);
    /// Plays the clips one after another (whatever the sounds switch says);
    /// the list is consumed. The routine is the facade's, so it survives scene loads.
    void PlayInQueue(std::shared_ptr<std::vector<std::shared_ptr<engine::AudioClip>>> clips);
    /// Whether the music switch of the settings panel is on.
    bool IsBgmEnabled();
    /// Whether the sounds switch of the settings panel is on.
    bool IsSfxEnabled();

    // --- assets ---
    /// Loads the asset of type T whose catalogue identifier contains the key.
    template <class T>
    engine::AssetHandle<T> LoadAsset(const std::string& key) {
        if (!_addressableAssetHandler) {
            ReportLoaderMissing(key);
            return {};
        }
        return _addressableAssetHandler->Load<T>(key);
    }
    /// Loads, as one load, every asset of type T matching any of the keys.
    template <class T>
    engine::AssetHandle<std::vector<std::shared_ptr<T>>> LoadAssets(
        const std::vector<std::string>& keys) {
        if (!_addressableAssetHandler) {
            ReportLoaderMissing(keys.empty() ? std::string() : keys.front());
            return {};
        }
        return _addressableAssetHandler->Load<T>(keys);
    }

    // --- scenes and touch ---
    /// Closes, loads and reveals the scene.
    void SwitchScene(GameScene scene);
    /// Closes and loads the scene; it reveals itself with RevealScene.
    void SwitchSceneAndWait(GameScene scene);
    /// Starts a reveal; fill the returned event's actions right away.
    std::shared_ptr<SceneEvent> RevealScene();
    /// Closes the transition panel now (no wait, touch untouched).
    void ShowTransitionPanel();
    /// Opens the transition panel now (no wait, touch untouched).
    void HideTransitionPanel();
    /// Holds (true) or releases (false) the reveal of scenes for one holder.
    void HoldReveal(std::string_view holder, bool value);
    /// Blocks (true) or releases (false) touch for the shared holder.
    void BlockTouch(bool value);
    /// Blocks (true) or releases (false) touch for one holder; touch stays
    /// blocked while any holder blocks it.
    void BlockTouch(std::string_view holder, bool value);
    /// True while the touch blocker is shown.
    bool IsTouchEnabled();

    // --- panels ---
    /// Shows the parental gate; onAccessGranted runs only when it grants access.
    void ShowParentalGate(std::function<void()> onAccessGranted);
    /// Shows the settings panel.
    void ShowSettings();
    /// Hides the settings panel.
    void HideSettings();
    /// Shows the dialog with no button (only HidePopUpDialog closes it).
    void ShowPopUpWithNoButton(const std::string& title, const std::string& message);
    /// Shows the dialog with one button.
    void ShowPopUpWithSingleButton(const std::string& title, const std::string& message,
                                   const std::string& btnLabel, std::function<void()> onBtnClick);
    /// Shows the dialog with a positive and a negative button.
    void ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                   const std::string& positivebtnLabel,
                                   std::function<void()> onPositiveBtnClick,
                                   const std::string& negativebtnLabel,
                                   std::function<void()> onNegativeBtnClick);
    /// Hides the dialog.
    void HidePopUpDialog();

    // --- links and the back key ---
    /// Asks the store-review service for an in-app rating prompt (no instance needed).
    static void ShowStoreRateUs();
    /// Opens this app's store page ("market://details?id=" + package identifier).
    void OpenRateUsInStore();
    /// What a parent is told when the device cannot open a link.
    static constexpr std::string_view LinkNotOpenedNotice =
        "Sorry, this link cannot be opened on this device.";
    /// Opens a link outside the game; where the device cannot (no browser,
    /// no mail program, a store link on a desktop) a small notice says so.
    /// Returns whether the link was opened.
    static bool OpenLink(const std::string& url);
    /// Opens the privacy-policy page, behind the parental gate when asked.
    void OpenPrivacyPolicy(bool showParentalGate, bool playButtonClickSound);
    /// Opens the terms-of-service page, behind the parental gate when asked.
    void OpenTermsOfService(bool showParentalGate, bool playButtonClickSound);
    /// Sets what the back key (the phone's back key, Escape on a desktop)
    /// does on the screen when no panel is open, replacing any earlier
    /// action. It runs once per press, on every platform.
    void SetBackButtonAction(std::function<void()> action);
    /// Clears the back-key action.
    void RemoveBackButtonAction();
    /// True when a back-key action is set.
    bool HasBackButtonAction() const { return static_cast<bool>(_onBackButtonPressed); }

    /// Execution order: before every other component.
    int ExecutionOrder() const override { return -1000; }
    /// Becomes the instance (or destroys a second services object) and configures the app.
    void Awake() override;
    /// Gathers the sibling handlers and creates the asset loader.
    void Start() override;
    /// A press of the back key: see OnBackKey.
    void Update() override;
    /// What the back key does: nothing while a screen or panel is on its
    /// way (touch blocked); else closes the top open panel (the gate, the
    /// dialog when it has a button, the settings); else runs the screen's
    /// back-key action.
    void OnBackKey();
    /// Stops being the instance (only the live facade was it).
    void OnDestroy() override;

private:
    void OpenPage(const std::string& page, bool showParentalGate, bool playButtonClickSound);
    void ReportLoaderMissing(const std::string& key) const;
    engine::Routine ChangeBgWhenLoaded(engine::AssetHandle<engine::AudioClip> load);

    AssetLabelTable _addressablesLabelsAndTypes;
    engine::Ref<AudioHandler> _audioHandler;
    engine::Ref<SceneHandler> _sceneHandler;
    engine::Ref<SettingsHandler> _settingsHandler;
    engine::Ref<TouchBlockHandler> _touchBlockHandler;
    engine::Ref<PopUpDialogHandler> _popUpDialogHandler;
    engine::Ref<ParentalGateHandler> _parentalGateHandler;
    std::unique_ptr<AddressableAssetHandler> _addressableAssetHandler;
    std::function<void()> _onBackButtonPressed;
    static inline engine::Ref<PluginManager> _instance;
};
