#include "flow/GameScreenHandler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FreeMemory.h"
#include "engine/core/Random.h"
#include "flow/CategoryManager.h"
#include "flow/DebugUI.h"
#include "flow/FlowStartOptions.h"
#include "flow/SelectionScreenHandler.h"
#include "services/AdvertisingHandler.h"
#include "services/BreakScreenHandler.h"
#include "services/Calendar.h"
#include "services/CommonSound.h"
#include "services/GameScene.h"
#include "services/PluginManager.h"

namespace {

std::string ToSmall(std::string text) {
    // The cast is needed because std::tolower is undefined for a negative char value other than
    // EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ToCapital(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool GameScreenHandler::IsKnownGameName(std::string_view name) {
    if (name == SmallTracing) return true;
    for (const Slot& slot : Slots) {
        if (!name.starts_with(slot.prefix)) continue;
        std::string_view digits = name.substr(slot.prefix.size());
        int variant = -1;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), variant);
        // The number must use up the whole rest of the name and lie within the slot's count:
        // "TracingGame_0" passes, while "TracingGame_00", "TracingGame_0x" and "TracingGame_1"
        // fail.
        if (ec == std::errc() && p == digits.data() + digits.size() && !digits.empty() &&
            (digits.size() == 1 || digits[0] != '0') && variant >= 0 && variant < slot.variantCount)
            return true;
    }
    return false;
}

std::string GameScreenHandler::KnownGameNamesText() {
    std::vector<std::string> names;
    for (const Slot& slot : Slots)
        for (int v = 0; v < slot.variantCount; ++v) {
            std::string name = std::string(slot.prefix) + std::to_string(v);
            // Two slots share the tracing prefix, so "TracingGame_0" would be listed twice without
            // this search.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    names.emplace_back(SmallTracing);
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

std::optional<GameKind> GameScreenHandler::GameKindOf(std::string_view templateName) {
    if (templateName == SmallTracing) return GameKind::Tracing;
    if (templateName.starts_with(UpperTappingGame) || templateName.starts_with(LowerTappingGame))
        return GameKind::Tapping;
    if (templateName.starts_with(TracingGame)) return GameKind::Tracing;
    if (templateName.starts_with(UpperObjectGame) || templateName.starts_with(LowerObjectGame))
        return GameKind::Object;
    if (templateName.starts_with(SortingGame)) return GameKind::Sorting;
    return std::nullopt;
}

GameScreenHandler* GameScreenHandler::Instance() {
    GameScreenHandler* h = _instance.get();
    // A handler already marked for destruction counts as absent, so a late completion does not
    // load into it.
    return h && !h->isDestroyRequested() ? h : nullptr;
}

void GameScreenHandler::Awake() {
    _instance = this;
    // Builds that span frames: the screen opens once its first game is built.
    if (std::isfinite(engine::Assets::BuildBudget())) HoldReveal(true);
}

void GameScreenHandler::OnDestroy() {
    HoldReveal(false);
    if (PluginManager* facade = PluginManager::Instance()) facade->RemoveBackButtonAction();
    if (_instance.get() == this) _instance.Reset();
    if (_sceneChangeSubscription)
        engine::SceneManager::activeSceneChanged().Unsubscribe(_sceneChangeSubscription);
}

void GameScreenHandler::Start() {
    TakeBackKey();
    SelectionScreenHandler::ShowAds = true;
    if (AdvertisingHandler* ads = AdvertisingHandler::Instance()) ads->RequestInterstitial();

    _sceneChangeSubscription = engine::SceneManager::activeSceneChanged().Subscribe(
        this, [this](engine::Scene, engine::Scene) { DestroyCurrentGamePrefab(); });

    _currentGame = 0;
    CurrentLetter = CategoryManager::SelectedCategory;

    std::string asked = FlowStartOptions::TakeGame();
    if (!asked.empty()) {
        LoadGameByName(asked);
        return;
    }
    LoadNext();
}

void GameScreenHandler::DestroyCurrentGamePrefab() {
    if (engine::GameObject* game = _currentGamePrefab.get()) engine::Destroy(game);
    _currentGamePrefab.Reset();
    // The subscription serves one scene change; the zeroed id tells OnDestroy that there is
    // nothing left to remove.
    engine::SceneManager::activeSceneChanged().Unsubscribe(_sceneChangeSubscription);
    _sceneChangeSubscription = 0;
}

engine::Routine GameScreenHandler::OnGameComplete() {
    if (GameScreenHandler* handler = Instance()) handler->RecordGameWon();
    co_await engine::WaitForSeconds(CompletionDelay);
    if (GameScreenHandler* handler = Instance()) handler->LoadNext();
}

void GameScreenHandler::CountWrongMove() {
    if (_currentGamePrefab && _currentGamePrefab.get() != _recordedGame.get()) ++_wrongMoves;
}

void GameScreenHandler::RecordGameWon() {
    engine::GameObject* game = _currentGamePrefab.get();
    if (!game || game == _recordedGame.get() || CurrentLetter.empty()) return;
    std::optional<GameKind> kind = GameKindOf(_gameType);
    if (!kind) return;
    _recordedGame = game;
    ++_gamesWon;
    const char letter =
        static_cast<char>(std::toupper(static_cast<unsigned char>(CurrentLetter[0])));
    const Calendar::Day today = Calendar::Today();
    ProgressStore& store = ProgressStore::Shared();
    store.RecordGame(letter, *kind, _wrongMoves, today);
    if (_currentGame == SlotCount && _gamesWon >= SlotCount) store.RecordFinish(letter, today);
    store.Save();
}

void GameScreenHandler::LoadNext() {
    if (_leaving) return;
    // The game in progress is over: a break that is due comes before the next one.
    if (BreakScreenHandler* breaks = BreakScreenHandler::Instance();
        breaks && breaks->ShowIfDue()) {
        StopRoutine(_loadRoutine);
        if (!_breakRoutine) _breakRoutine = StartRoutine(LoadNextAfterBreak());
        return;
    }
    if (std::optional<std::string> gameType = AdvanceSlot())
        StartLoad(std::move(*gameType));
    else
        FinishLetter();
}

engine::Routine GameScreenHandler::LoadNextAfterBreak() {
    co_await engine::WaitWhile([] {
        BreakScreenHandler* breaks = BreakScreenHandler::Instance();
        return breaks && breaks->isShown();
    });
    _breakRoutine = {};
    LoadNext();
}

std::optional<std::string> GameScreenHandler::AdvanceSlot() {
    ++_currentGame;
    // Counter 8 also passes here, so the letter is small when FinishLetter compares it with "z".
    if (_currentGame > 3) CurrentLetter = ToSmall(CurrentLetter);
    if (_currentGame < 1 || _currentGame > SlotCount) return std::nullopt;
    const Slot& slot = Slots[static_cast<size_t>(_currentGame - 1)];
    int variant = engine::Random::Range(0, slot.variantCount);
    return std::string(slot.prefix) + std::to_string(variant);
}

void GameScreenHandler::FinishLetter() {
    PluginManager* facade = PluginManager::Instance();
    if (CurrentLetter == "z") {
        Leave();
        if (facade) facade->SwitchSceneAndWait(GameScene::SelectionScreen);
        return;
    }
    if (CurrentLetter.empty()) {
        engine::Debug::LogError("Game screen: no letter to move on from");
        return;
    }
    // Raised to a capital before adding one: "c" gives 'C' + 1 = 'D'. The "z" case has returned
    // above, so the sequence does not step past 'Z'.
    char next = static_cast<char>(std::toupper(static_cast<unsigned char>(CurrentLetter[0])) + 1);
    CategoryManager::SelectedCategory = std::string(1, next);
    Leave();
    if (facade) facade->SwitchScene(GameScene::GameScreen);
}

void GameScreenHandler::StartLoad(std::string gameType) {
    // One mini-game at a time: a load still waiting gives way to the new one.
    StopRoutine(_loadRoutine);
    _loadRoutine = StartRoutine(LoadGame(std::move(gameType)));
}

engine::Routine GameScreenHandler::LoadGame(std::string gameType) {
    // Leave() stops this routine, so nothing below runs once the screen leaves.
    // The screen's first load (slot 1, or the game asked for on the command
    // line) happens behind the scene transition that still covers the
    // screen; every later one behind the transition panel.
    // A template's first load builds it piece by piece (within the asset
    // loader's budget) while the panel stays closed over an empty screen.
    const bool usePanel = _hasLoaded;
    _hasLoaded = true;
    if (usePanel) {
        if (PluginManager* facade = PluginManager::Instance()) facade->ShowTransitionPanel();
        co_await engine::WaitForSeconds(PanelDelay);
    }

    if (engine::GameObject* previous = _currentGamePrefab.get()) engine::Destroy(previous);
    _currentGamePrefab.Reset();

    std::shared_ptr<engine::GameObject> gameTemplate;
    for (;;) {
        PluginManager* facade = PluginManager::Instance();
        if (!facade) {
            engine::Debug::LogError(
                "Mini-game template could not be loaded without the services object: " + gameType);
            co_return;
        }
        _operationHandle = facade->LoadAsset<engine::GameObject>(gameType);
        co_await _operationHandle;
        gameTemplate = _operationHandle.Result();
        // The game before is gone by now (destroyed at the end of the frame
        // the load began in): its memory goes back while the panel is closed.
        if (usePanel) engine::ReturnFreeMemory();
        if (gameTemplate) break;
        // Nothing to show for this slot: go on with the next one behind the
        // same cover, or finish the letter when none is left.
        engine::Debug::LogError("Mini-game template could not be loaded: " + gameType +
                                " (slot skipped)");
        std::optional<std::string> next = AdvanceSlot();
        if (!next) {
            // The scene switch takes over the closed panel and opens it on
            // the next screen.
            FinishLetter();
            co_return;
        }
        gameType = std::move(*next);
    }
    _currentGamePrefab = &engine::Instantiate(*gameTemplate);
    _gameType = gameType;
    _wrongMoves = 0;
    if (std::isfinite(engine::Assets::BuildBudget())) {
        // A slot that picks its game builds it from its first frame on, over
        // several frames when the build budget is limited: the panel (or the
        // scene's reveal) waits until that build has ended.
        co_await engine::NextFrame();
        co_await engine::WaitWhile([] { return engine::Assets::IsBuilding(); });
    }
    HoldReveal(false);
    if (usePanel) {
        if (PluginManager* f = PluginManager::Instance()) f->HideTransitionPanel();
    }
}

// The slot counter is left alone: a game picked by name during slot 2 is followed by slot 3. Both
// tracing slots share one template, so for "SmallTracing" only the letter's case differs.
void GameScreenHandler::LoadGameByName(const std::string& nameOfGame) {
    std::string gameType = nameOfGame;
    if (nameOfGame == SmallTracing) {
        gameType = std::string(TracingGame) + "0";
        CurrentLetter = ToSmall(CurrentLetter);
    } else if (nameOfGame == "LowerTappingGame_0" || nameOfGame == "LowerTappingGame_1" ||
               nameOfGame == "LowerObjectGame_0") {
        CurrentLetter = ToSmall(CurrentLetter);
    } else {
        CurrentLetter = ToCapital(CurrentLetter);
    }
    DebugUI::HideGrid();
    StartLoad(std::move(gameType));
}

void GameScreenHandler::OnBackButtonClicked() {
    PluginManager* facade = PluginManager::Instance();
    if (facade) facade->PlaySound(CommonSound::ButtonClick);
    Leave();
    if (facade) facade->SwitchScene(GameScene::SelectionScreen);
}

void GameScreenHandler::Leave() {
    _leaving = true;
    StopRoutine(_loadRoutine);
    StopRoutine(_breakRoutine);
    HoldReveal(false);
}

void GameScreenHandler::HoldReveal(bool value) {
    if (_holdsReveal == value) return;
    _holdsReveal = value;
    if (PluginManager* facade = PluginManager::Instance()) facade->HoldReveal(RevealHolder, value);
}

void GameScreenHandler::TakeBackKey() {
    // The back key (Escape) does what the screen's back button does.
    PluginManager* facade = PluginManager::Instance();
    if (!facade) return;
    engine::Ref<GameScreenHandler> self(this);
    facade->SetBackButtonAction([self] {
        if (self) self->OnBackButtonClicked();
    });
}
