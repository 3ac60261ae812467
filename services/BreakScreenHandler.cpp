/*
 * Keeps one flag, _shown, in step with what PlayTimeKeeper says is due, and switches the panel,
 * the play-time counting and the background music along with it. Update drives both directions,
 * while ShowIfDue lets another screen ask at a moment of its own. Passing the parental gate does
 * not close the panel directly: it lifts the break in the keeper, and a following Update notices
 * and calls Hide.
 */
#include "services/BreakScreenHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/PlayTimeKeeper.h"
#include "services/PlayerPrefsHandler.h"
#include "services/PluginManager.h"

BreakScreenHandler* BreakScreenHandler::Instance() {
    BreakScreenHandler* h = _instance.get();
    return h && !h->isDestroyRequested() ? h : nullptr;
}

void BreakScreenHandler::Awake() {
    if (Instance()) return;  // a second services object goes away with its object
    _instance = this;
}

void BreakScreenHandler::OnDestroy() {
    // A new handler may already have taken over, since Instance() ignores one marked for
    // destruction; only the current one clears the reference.
    if (_instance.get() == this) _instance.Reset();
}

void BreakScreenHandler::Start() {
    if (engine::ui::Button* button = grownUpsButton.get())
        button->onClick.AddListener(this, [this] { OnGrownUpsClicked(); });
    // Only the panel is switched off here; Hide() would also turn counting on and might start the
    // music.
    if (engine::GameObject* screen = breakScreen.get()) screen->SetActive(false);
}

bool BreakScreenHandler::isDue() const {
    const PlayTimeKeeper* keeper = PlayTimeKeeper::Instance();
    return keeper && keeper->limitReached();
}

// Stays true while the screen shows, even if the break was just lifted, until Update hides it.
bool BreakScreenHandler::ShowIfDue() {
    if (!_shown && isDue()) Show();
    return _shown;
}

void BreakScreenHandler::Update() {
    if (_shown) {
        if (!isDue()) Hide();
        return;
    }
    // The game screen finishes the game in progress first and asks itself.
    const int scene = engine::SceneManager::GetActiveScene().buildIndex;
    if (scene == static_cast<int>(GameScene::MainScreen) ||
        scene == static_cast<int>(GameScene::SelectionScreen))
        ShowIfDue();
}

void BreakScreenHandler::Show() {
    _shown = true;
    if (engine::GameObject* screen = breakScreen.get()) screen->SetActive(true);
    if (PlayTimeKeeper* keeper = PlayTimeKeeper::Instance()) {
        keeper->SetCounting(false);
        keeper->SaveNow();
        engine::Debug::Log("Break screen: today's play time of " +
                           std::to_string(static_cast<int>(keeper->todaySeconds() / 60)) +
                           " min reached the limit of " + std::to_string(keeper->limitMinutes()) +
                           " min");
    }
    if (PluginManager* facade = PluginManager::Instance()) facade->PauseBgMusic();
}

void BreakScreenHandler::Hide() {
    _shown = false;
    if (engine::GameObject* screen = breakScreen.get()) screen->SetActive(false);
    if (PlayTimeKeeper* keeper = PlayTimeKeeper::Instance()) keeper->SetCounting(true);
    engine::Debug::Log("Break screen: the break is over");
    // Show pauses the music without looking at the player's setting, so the setting is asked here
    // before playing again.
    if (PluginManager* facade = PluginManager::Instance();
        facade && PlayerPrefsHandler::GetStatus(PrefsAttribute::MusicStatus))
        facade->PlayBgSound();
}

void BreakScreenHandler::OnGrownUpsClicked() {
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    facade->PlaySound(CommonSound::ButtonClick);
    facade->ShowParentalGate([] {
        if (PlayTimeKeeper* keeper = PlayTimeKeeper::Instance()) keeper->LiftBreakForToday();
    });
}
