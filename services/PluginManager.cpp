/*
 * Gives the rest of the program one entry point to the services that sit on the same object:
 * sound, scenes, touch blocking, panels, links and the back key. Awake claims the single instance
 * and keeps it across scene loads; Start then looks up the handlers and builds the asset loader.
 * Most calls are passed straight on to a handler, after a check that it exists, so a call made
 * before Start finds none. OnBackKey ties several of them together, choosing between the open
 * panel and the action that was set for the back button.
 */
#include "services/PluginManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TextAsset.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "services/AppConstants.h"
#include "services/CommonCanvasHandler.h"
#include "services/Log.h"
#include "services/ParentalGateHandler.h"
#include "services/PlayerPrefsHandler.h"
#include "services/PopUpDialogHandler.h"
#include "services/SceneHandler.h"
#include "services/SettingsHandler.h"
#include "services/StoreReview.h"
#include "services/TouchBlockHandler.h"

namespace {

// The labels of the asset catalogue and the type each one's assets load as,
// in the order the loader indexes them.
AssetLabelTable DefaultLabelTable() {
    return {
        {"Audios", typeid(engine::AudioClip)},        {"Sprites", typeid(engine::Sprite)},
        {"SpriteAtlas", typeid(engine::SpriteAtlas)}, {"Json", typeid(engine::TextAsset)},
        {"GamePrefabs", typeid(engine::GameObject)},
    };
}

// Builds lines such as "SwitchScene: no SceneHandler on the services object". It returns void, so
// callers can report and leave in a single return statement.
void ReportMissing(const char* handler, const char* operation) {
    Log::PrintError(std::string(operation) + ": no " + handler + " on the services object");
}

}  // namespace

PluginManager::PluginManager() : _addressablesLabelsAndTypes(DefaultLabelTable()) {}

// Copies the configuration only. The handler references, the loader and the back action stay
// empty, because they belong to the object the original sits on; Start looks up the copy's own
// handlers and builds its own loader.
PluginManager::PluginManager(const PluginManager& other)
    : ComponentOf(other),
      commonSounds(other.commonSounds),
      showLog(other.showLog),
      _addressablesLabelsAndTypes(other._addressablesLabelsAndTypes) {}

PluginManager::~PluginManager() = default;

// An instance whose destruction was requested counts as gone even while the reference still points
// to it, so callers don't use it and a new manager can take its place in Awake.
PluginManager* PluginManager::Instance() {
    PluginManager* facade = _instance.get();
    return facade && !facade->isDestroyRequested() ? facade : nullptr;
}

void PluginManager::Awake() {
    // A later manager removes its whole object, along with the other components on it, and returns
    // before it can touch the reference or the application settings.
    if (PluginManager* live = Instance(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    // The root is kept rather than this object alone, so everything else under the same root
    // survives a scene change as well.
    engine::GameObject& root = transform().root().gameObject();
    engine::DontDestroyOnLoad(root);

    engine::Application::SetBackgroundLoadingPriority("High");
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    engine::Application::SetMultiTouchEnabled(false);
    engine::Application::SetScreenNeverSleeps(true);
    Log::Print(ConfigurationLog);
}

// Looks on this very object, not on its children. A handler that isn't there leaves its reference
// empty, and the methods below check for that on each call: some log it, others do nothing.
void PluginManager::Start() {
    engine::GameObject& go = gameObject();
    _sceneHandler = go.GetComponent<SceneHandler>();
    _audioHandler = go.GetComponent<AudioHandler>();
    _settingsHandler = go.GetComponent<SettingsHandler>();
    _touchBlockHandler = go.GetComponent<TouchBlockHandler>();
    _popUpDialogHandler = go.GetComponent<PopUpDialogHandler>();
    _parentalGateHandler = go.GetComponent<ParentalGateHandler>();
    _addressableAssetHandler =
        std::make_unique<AddressableAssetHandler>(_addressablesLabelsAndTypes, *this);
}

void PluginManager::OnDestroy() {
    // A duplicate destroyed by Awake also gets here and must leave the live instance in place.
    if (_instance.get() == this) _instance.Reset();
}

void PluginManager::Update() {
    // Escape is a desktop's back key; a phone's back key arrives as Escape too.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

// One press does one thing at most: nothing while touch is blocked, otherwise it deals with the
// top panel, and only with no panel open does it run the action that was set.
void PluginManager::OnBackKey() {
    if (IsTouchEnabled()) return;  // a transition or a panel animation runs
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (engine::GameObject* top = canvas ? canvas->TopOpenPanel() : nullptr) {
        ParentalGateHandler* gate = _parentalGateHandler.get();
        PopUpDialogHandler* dialog = _popUpDialogHandler.get();
        SettingsHandler* settings = _settingsHandler.get();
        if (gate && top == gate->parentalGate.get()) {
            // No click is played here because HideParentalGate plays it itself; the dialog and the
            // settings branches play their own.
            gate->HideParentalGate();
        } else if (dialog && top == dialog->popUpDailog.get()) {
            // A dialog without buttons waits for its owner to close it.
            if (dialog->HasButtons()) {
                PlaySound(CommonSound::ButtonClick);
                dialog->HidePopUpDialog();
            }
        } else if (settings && top == settings->settings.get()) {
            PlaySound(CommonSound::ButtonClick);
            HideSettings();
        } else {
            // A panel that none of the three handlers owns is closed through the canvas, without a
            // click.
            canvas->SetVisibility(PanelVisibility::Hide, *top);
        }
        // Leaves even when a dialog without buttons stayed open, so the action behind an open
        // panel does not run.
        return;
    }
    if (!_onBackButtonPressed) return;
    // A copy: the action may replace or clear itself.
    std::function<void()> action = _onBackButtonPressed;
    action();
}

// ------------------------------------------------------------------ audio

void PluginManager::PlayBgSound() {
    if (AudioHandler* audio = _audioHandler.get()) audio->PlayBgMusic();
}

void PluginManager::PauseBgMusic() {
    if (AudioHandler* audio = _audioHandler.get()) audio->PauseBgMusic();
}

void PluginManager::ChangeBgSound(std::shared_ptr<engine::AudioClip> clip) {
    if (AudioHandler* audio = _audioHandler.get()) audio->ChangeBgMusic(std::move(clip));
}

void PluginManager::ChangeBgSound(const std::string& assetKey) {
    StartRoutine(ChangeBgWhenLoaded(LoadAsset<engine::AudioClip>(assetKey)));
}

// Takes the handle by value: the routine goes on after ChangeBgSound has returned, so a reference
// to the caller's temporary would be dangling by then.
engine::Routine PluginManager::ChangeBgWhenLoaded(engine::AssetHandle<engine::AudioClip> load) {
    co_await load;
    ChangeBgSound(load.Result());
}

void PluginManager::PlaySound(CommonSound sound) {
    std::shared_ptr<engine::AudioClip> clip;
    // The first entry with this name wins, so a later duplicate in commonSounds has no effect. A
    // sound that isn't listed leaves clip empty, and the empty pointer is passed on.
    for (const AudioPairs& pair : commonSounds) {
        if (pair.name != sound) continue;
        clip = pair.audioClip;
        break;
    }
    PlaySound(std::move(clip));
}

void PluginManager::PlaySound(std::shared_ptr<engine::AudioClip> clip) {
    if (AudioHandler* audio = _audioHandler.get()) audio->PlaySound(std::move(clip));
}

void PluginManager::PlayInQueue(
    std::shared_ptr<std::vector<std::shared_ptr<engine::AudioClip>>> clips) {
    AudioHandler* audio = _audioHandler.get();
    if (!audio) return ReportMissing("AudioHandler", "PlayInQueue");
    // The routine is started on the manager, which stays across scene changes, and not on the
    // object that asked for the sounds.
    StartRoutine(audio->PlayInQueue(std::move(clips)));
}

// The settings handler answers when there is one; otherwise the stored switch is read. That read
// is not free of effects: a switch never written is stored as on.
bool PluginManager::IsBgmEnabled() {
    if (SettingsHandler* settings = _settingsHandler.get()) return settings->IsBgmEnabled();
    return PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus);
}

bool PluginManager::IsSfxEnabled() {
    if (SettingsHandler* settings = _settingsHandler.get()) return settings->IsSfxEnabled();
    return PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus);
}

void PluginManager::ReportLoaderMissing(const std::string& key) const {
    Log::PrintError("Asset loader not ready, cannot load: " + key);
}

// ----------------------------------------------------------- scenes, touch

void PluginManager::SwitchScene(GameScene scene) {
    SceneHandler* scenes = _sceneHandler.get();
    if (!scenes) return ReportMissing("SceneHandler", "SwitchScene");
    // The enum's numeric value is what the scene handler receives, so the order and values of
    // GameScene must match the scene numbers it expects.
    scenes->SwitchScene(static_cast<int>(scene));
}

void PluginManager::SwitchSceneAndWait(GameScene scene) {
    SceneHandler* scenes = _sceneHandler.get();
    if (!scenes) return ReportMissing("SceneHandler", "SwitchSceneAndWait");
    scenes->SwitchSceneAndWait(static_cast<int>(scene));
}

// Returns a record in either case, so callers can fill it without a null check.
std::shared_ptr<SceneEvent> PluginManager::RevealScene() {
    if (SceneHandler* scenes = _sceneHandler.get()) return scenes->RevealScene();
    ReportMissing("SceneHandler", "RevealScene");
    // The caller still gets a record to fill; nothing will run it.
    return std::make_shared<SceneEvent>();
}

void PluginManager::ShowTransitionPanel() {
    if (SceneHandler* scenes = _sceneHandler.get()) scenes->ShowTransitionPanel();
}

void PluginManager::HideTransitionPanel() {
    if (SceneHandler* scenes = _sceneHandler.get()) scenes->HideTransitionPanel();
}

void PluginManager::HoldReveal(std::string_view holder, bool value) {
    if (SceneHandler* scenes = _sceneHandler.get()) scenes->HoldReveal(holder, value);
}

void PluginManager::BlockTouch(bool value) {
    if (TouchBlockHandler* blocker = _touchBlockHandler.get()) blocker->BlockTouch(value);
}

void PluginManager::BlockTouch(std::string_view holder, bool value) {
    if (TouchBlockHandler* blocker = _touchBlockHandler.get()) blocker->BlockTouch(holder, value);
}

// Despite the name, OnBackKey takes true as the sign to ignore the key. Without a blocker the
// answer is false, so the back key keeps working.
bool PluginManager::IsTouchEnabled() {
    TouchBlockHandler* blocker = _touchBlockHandler.get();
    return blocker && blocker->IsTouchEnabled();
}

// ------------------------------------------------------------------ panels

void PluginManager::ShowParentalGate(std::function<void()> onAccessGranted) {
    ParentalGateHandler* gate = _parentalGateHandler.get();
    if (!gate) return ReportMissing("ParentalGateHandler", "ShowParentalGate");
    gate->ShowParentalGate(std::move(onAccessGranted));
}

void PluginManager::ShowSettings() {
    SettingsHandler* settings = _settingsHandler.get();
    if (!settings) return ReportMissing("SettingsHandler", "ShowSettings");
    settings->ShowSettings();
}

void PluginManager::HideSettings() {
    if (SettingsHandler* settings = _settingsHandler.get()) settings->HideSettings();
}

void PluginManager::ShowPopUpWithNoButton(const std::string& title, const std::string& message) {
    PopUpDialogHandler* dialog = _popUpDialogHandler.get();
    if (!dialog) return ReportMissing("PopUpDialogHandler", "ShowPopUpWithNoButton");
    dialog->ShowPopUpWithNoButton(title, message);
}

void PluginManager::ShowPopUpWithSingleButton(const std::string& title, const std::string& message,
                                              const std::string& btnLabel,
                                              std::function<void()> onBtnClick) {
    PopUpDialogHandler* dialog = _popUpDialogHandler.get();
    if (!dialog) return ReportMissing("PopUpDialogHandler", "ShowPopUpWithSingleButton");
    dialog->ShowPopUpWithSingleButton(title, message, btnLabel, std::move(onBtnClick));
}

void PluginManager::ShowPopUpWithDoubleButton(const std::string& title, const std::string& message,
                                              const std::string& positivebtnLabel,
                                              std::function<void()> onPositiveBtnClick,
                                              const std::string& negativebtnLabel,
                                              std::function<void()> onNegativeBtnClick) {
    PopUpDialogHandler* dialog = _popUpDialogHandler.get();
    if (!dialog) return ReportMissing("PopUpDialogHandler", "ShowPopUpWithDoubleButton");
    dialog->ShowPopUpWithDoubleButton(title, message, positivebtnLabel,
                                      std::move(onPositiveBtnClick), negativebtnLabel,
                                      std::move(onNegativeBtnClick));
}

void PluginManager::HidePopUpDialog() {
    if (PopUpDialogHandler* dialog = _popUpDialogHandler.get()) dialog->HidePopUpDialog();
}

// ------------------------------------------------------- links, back key

void PluginManager::ShowStoreRateUs() {
    StoreReview::RequestReview();
}

void PluginManager::OpenRateUsInStore() {
    OpenLink(AppConstants::StorePageLink());
}

// Returns whether the platform took the link. On failure the notice is shown if a canvas exists;
// the result is false either way.
bool PluginManager::OpenLink(const std::string& url) {
    if (engine::Application::OpenURL(url)) return true;
    if (CommonCanvasHandler* canvas = CommonCanvasHandler::Instance())
        canvas->ShowNotice(std::string(LinkNotOpenedNotice));
    return false;
}

void PluginManager::OpenPrivacyPolicy(bool showParentalGate, bool playButtonClickSound) {
    OpenPage(AppConstants::PrivacyPolicy(), showParentalGate, playButtonClickSound);
}

void PluginManager::OpenTermsOfService(bool showParentalGate, bool playButtonClickSound) {
    OpenPage(AppConstants::TermsOfService(), showParentalGate, playButtonClickSound);
}

// The click sounds at the tap, before the gate opens, and not when the page opens later.
void PluginManager::OpenPage(const std::string& page, bool showParentalGate,
                             bool playButtonClickSound) {
    if (playButtonClickSound) PlaySound(CommonSound::ButtonClick);
    if (!showParentalGate) {
        OpenLink(page);
        return;
    }
    // Captures a copy of the address, since the action runs long after this call has returned: the
    // digits have to be entered first, and the gate then waits another half second.
    ShowParentalGate([page] { OpenLink(page); });
}

// Holds a single action: setting a new one replaces the last, so a screen that sets one has to
// remove it when it leaves, or the key would still run it.
void PluginManager::SetBackButtonAction(std::function<void()> action) {
    _onBackButtonPressed = std::move(action);
}

// After this the back key still closes open panels, but does nothing when none is open.
void PluginManager::RemoveBackButtonAction() {
    _onBackButtonPressed = nullptr;
}
