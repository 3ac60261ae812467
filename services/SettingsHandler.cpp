#include "services/SettingsHandler.h"

#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"  // Toggle.h uses Graphic inline
#include "engine/ui/Toggle.h"
#include "services/AppConstants.h"
#include "services/CommonCanvasHandler.h"
#include "services/EmailHandler.h"
#include "services/PlayerPrefsHandler.h"
#include "services/PluginManager.h"

namespace {

void Click() {
    if (PluginManager* facade = PluginManager::Instance())
        facade->PlaySound(CommonSound::ButtonClick);
}

}  // namespace

void SettingsHandler::Start() {
    VersionName = engine::Application::version();
    // The switches show the preferences from the start, so the music and
    // sounds state read through IsBgmEnabled/IsSfxEnabled is right before the
    // panel is first shown. Set silently: nothing changed, nothing to react to.
    if (engine::ui::Toggle* t = soundsToggleBtn.get())
        t->SetIsOnWithoutNotify(PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus));
    if (engine::ui::Toggle* t = musicToggleBtn.get())
        t->SetIsOnWithoutNotify(PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus));

    if (engine::ui::Toggle* t = musicToggleBtn.get())
        t->onValueChanged.AddListener(this, [this](bool on) { OnMusicToggled(on); });
    if (engine::ui::Toggle* t = soundsToggleBtn.get())
        t->onValueChanged.AddListener(this, [this](bool on) { OnSoundsToggled(on); });

    engine::GameObject* panel = settings.get();
    if (!panel) return;
    if (engine::Transform* close = panel->transform().Find(AppConstants::CloseButton))
        if (auto* button = close->gameObject().GetComponent<engine::ui::Button>())
            button->onClick.AddListener(this, [this] { HideSettings(); });
    if (CommonCanvasHandler* canvas = CommonCanvasHandler::Instance()) canvas->InitPanel(*panel);
}

void SettingsHandler::Refresh() {
    // Setting a switch to a different state fires its handler.
    if (engine::ui::Toggle* t = soundsToggleBtn.get())
        t->SetIsOn(PlayerPrefsHandler::GetStatus(PrefsAttribute::SoundsStatus));
    if (engine::ui::Toggle* t = musicToggleBtn.get())
        t->SetIsOn(PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus));
}

void SettingsHandler::ShowSettings() {
    Refresh();
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (canvas && settings) canvas->SetVisibility(PanelVisibility::Show, *settings);
}

void SettingsHandler::HideSettings() {
    Click();
    CommonCanvasHandler* canvas = CommonCanvasHandler::Instance();
    if (canvas && settings) canvas->SetVisibility(PanelVisibility::Hide, *settings);
}

void SettingsHandler::OnMusicToggled(bool status) {
    PlayerPrefsHandler::SetPrefValue(PrefsAttribute::MusicStatus, status);
    if (PluginManager* facade = PluginManager::Instance()) {
        if (status)
            facade->PlayBgSound();
        else
            facade->PauseBgMusic();
    }
    Refresh();
    Click();
}

void SettingsHandler::OnSoundsToggled(bool status) {
    PlayerPrefsHandler::SetPrefValue(PrefsAttribute::SoundsStatus, status);
    Refresh();
    Click();
}

// Both lead out of the game (a mail program, the store), so a grown-up
// opens them through the parental gate, as the privacy and terms pages.
void SettingsHandler::OnSupportClicked() {
    Click();
    if (PluginManager* facade = PluginManager::Instance())
        facade->ShowParentalGate([] { EmailHandler::SendEmail(""); });
}

void SettingsHandler::OnRateUsClicked() {
    Click();
    if (PluginManager* facade = PluginManager::Instance())
        facade->ShowParentalGate([] {
            if (PluginManager* f = PluginManager::Instance()) f->OpenRateUsInStore();
        });
}

bool SettingsHandler::IsBgmEnabled() const {
    engine::ui::Toggle* t = musicToggleBtn.get();
    return t && t->isOn();
}

bool SettingsHandler::IsSfxEnabled() const {
    engine::ui::Toggle* t = soundsToggleBtn.get();
    return t && t->isOn();
}
