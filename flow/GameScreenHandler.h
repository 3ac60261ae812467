// The game screen: plays one letter as a fixed sequence of seven mini-game
// slots, then moves on to the next letter by loading itself again, or, after
// "z", returns to the selection screen.
//
//   slot  kind      template prefix        variants  letter case
//    1    tapping   "UpperTappingGame_"    2         capital
//    2    tracing   "TracingGame_"         1         capital
//    3    object    "UpperObjectGame_"     1         capital
//    4    tapping   "LowerTappingGame_"    2         small
//    5    tracing   "TracingGame_"         1         small
//    6    object    "LowerObjectGame_"     1         small
//    7    sorting   "SortingGame_"         2         small
//
// A slot's template name is its prefix followed by a variant drawn from
// 0 up to (not including) the slot's variant count. The mini-game of a slot
// is loaded through the facade, instantiated, and reports its end by
// starting OnGameComplete on one of its own components; 3.5 s later the
// next slot loads behind the transition panel. A template's first load
// builds it piece by piece within the asset loader's budget, behind the
// closed panel; the panel opens once the slot's game is built. The screen's
// first load (slot 1, or the game asked for on the command line) needs no
// panel: the scene transition still covers the screen, and when builds span
// frames the screen holds the scene's reveal until that first game is built.
// A template that cannot be
// loaded is logged and its slot skipped behind the same cover; when no slot
// is left the letter ends as usual.
//
// Every game won is recorded in the progress store (its letter, its kind,
// the wrong moves counted while it was played) and saved at once, so a
// process ended mid-game loses that game only; winning the seventh game of
// a letter whose seven games were all won here counts a full finish.
// Before the next game loads, a daily play-time break that has fallen due
// shows, and the next game waits until it is over.
//
// Once the screen has started to leave (its back button, or the switch at
// the end of the letter) no further slot is loaded, so a completion that
// falls due while the transition closes cannot start a new mini-game.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "services/ProgressStore.h"

/// The game screen's sequencer (one per load of the game screen).
class GameScreenHandler final : public engine::ComponentOf<GameScreenHandler> {
public:
    /// Template name prefix of the tapping game on the capital letter (slot 1).
    static constexpr std::string_view UpperTappingGame = "UpperTappingGame_";
    /// Template name prefix of the tapping game on the small letter (slot 4).
    static constexpr std::string_view LowerTappingGame = "LowerTappingGame_";
    /// Template name prefix of the tracing game, either case (slots 2 and 5).
    static constexpr std::string_view TracingGame = "TracingGame_";
    /// Template name prefix of the object game on the capital letter (slot 3).
    static constexpr std::string_view UpperObjectGame = "UpperObjectGame_";
    /// Template name prefix of the object game on the small letter (slot 6).
    static constexpr std::string_view LowerObjectGame = "LowerObjectGame_";
    /// Template name prefix of the sorting game (slot 7).
    static constexpr std::string_view SortingGame = "SortingGame_";
    /// Number of variants of each kind (variants 0 .. count - 1).
    static constexpr int MaxUpperTappingGameTypes = 2;
    static constexpr int MaxLowerTappingGameTypes = 2;
    static constexpr int MaxTracingGameTypes = 1;
    static constexpr int MaxUpperObjectGameTypes = 1;
    static constexpr int MaxLowerObjectGameTypes = 1;
    static constexpr int MaxSortingGameTypes = 2;
    /// Number of slots of one letter.
    static constexpr int SlotCount = 7;
    /// Seconds between a mini-game's completion and the next slot's load.
    static constexpr float CompletionDelay = 3.5f;
    /// Seconds the transition panel covers the screen before a slot from 2 on loads.
    static constexpr float PanelDelay = 1.0f;
    /// Name given by the debug grid for the tracing game on the small letter.
    static constexpr std::string_view SmallTracing = "SmallTracing";

    /// One row of the slot table.
    struct Slot {
        std::string_view prefix;  ///< template name prefix
        int variantCount;         ///< variants 0 .. variantCount - 1
        bool smallLetter;         ///< whether CurrentLetter is small in this slot
    };
    /// The slot table, slots 1 to 7 at indices 0 to 6.
    static constexpr std::array<Slot, SlotCount> Slots{{
        {UpperTappingGame, MaxUpperTappingGameTypes, false},
        {TracingGame, MaxTracingGameTypes, false},
        {UpperObjectGame, MaxUpperObjectGameTypes, false},
        {LowerTappingGame, MaxLowerTappingGameTypes, true},
        {TracingGame, MaxTracingGameTypes, true},
        {LowerObjectGame, MaxLowerObjectGameTypes, true},
        {SortingGame, MaxSortingGameTypes, true},
    }};

    GameScreenHandler() = default;
    /// A copy starts afresh (no slot, no pending load).
    GameScreenHandler(const GameScreenHandler& other) : ComponentOf(other) {}

    /// True for a name LoadGameByName takes: a slot's prefix followed by one
    /// of its variants in decimal (as the slot table gives them), or "SmallTracing".
    static bool IsKnownGameName(std::string_view name);
    /// The names IsKnownGameName takes, comma-separated (for messages).
    static std::string KnownGameNamesText();

    /// The kind of a template name (by its slot prefix; "SmallTracing" is
    /// tracing); nothing for other names.
    static std::optional<GameKind> GameKindOf(std::string_view templateName);

    /// The handler of the current game screen (null when none lives).
    static GameScreenHandler* Instance();
    /// The letter of the current slot, one character: capital in slots 1-3,
    /// small from slot 4 on. Mini-games read it.
    static inline std::string CurrentLetter;

    /// The routine a won mini-game starts on one of its own components (once):
    /// waits 3.5 s, then loads the next slot. It ends with that component, so
    /// a mini-game destroyed during the wait loads nothing.
    static engine::Routine OnGameComplete();
    /// Back button: click sound, then back to the selection screen.
    void OnBackButtonClicked();
    /// Makes the back key (Escape) do what the back button does while this screen lives.
    void TakeBackKey();
    /// Debug grid: loads one named template outside the sequence, behind the
    /// transition panel (unless it is the screen's first load).
    /// "SmallTracing" is "TracingGame_0" on the small letter; the small-letter
    /// tapping and object templates take the small letter, all others the capital.
    void LoadGameByName(const std::string& nameOfGame);
    /// Moves to the next slot, or to the next letter after the seventh.
    /// Does nothing once the screen has started to leave.
    void LoadNext();

    /// Counts a wrong move of the game in play (the games' wrong-move signal).
    void CountWrongMove();
    /// Wrong moves counted in the game in play.
    int wrongMovesInGame() const { return _wrongMoves; }

    /// Slot counter: 0 before the first slot, 1-7 while playing, 8 when done.
    int currentGame() const { return _currentGame; }
    /// The mini-game instance of the current slot (null when none).
    engine::GameObject* currentGamePrefab() const { return _currentGamePrefab.get(); }
    /// True once the screen has started to leave.
    bool isLeaving() const { return _leaving; }

    /// Becomes the instance.
    void Awake() override;
    /// Asks for an advert, follows the scene change, starts slot 1 (or the
    /// template asked for on the command line).
    void Start() override;
    /// Clears the instance and stops following scene changes.
    void OnDestroy() override;

private:
    engine::Routine LoadGame(std::string gameType);
    // Moves the counter to the next slot and draws its template name;
    // nothing once the seventh slot is done.
    std::optional<std::string> AdvanceSlot();
    // The letter is done: the next letter, or the selection screen after "z".
    void FinishLetter();
    void StartLoad(std::string gameType);
    void DestroyCurrentGamePrefab();
    void Leave();
    // Records the game in play as won (once per game) and saves the progress.
    void RecordGameWon();
    // Waits for the break screen to close, then loads the next slot.
    engine::Routine LoadNextAfterBreak();
    // Holds or releases the scene's reveal (once each way).
    void HoldReveal(bool value);
    static constexpr std::string_view RevealHolder = "GameScreen";

    int _currentGame = 0;
    engine::Ref<engine::GameObject> _currentGamePrefab;
    engine::AssetHandle<engine::GameObject> _operationHandle;
    engine::RoutineHandle _loadRoutine;
    engine::RoutineHandle _breakRoutine;  // waits for the break screen to close
    engine::SubscriptionId _sceneChangeSubscription = 0;
    bool _leaving = false;
    bool _hasLoaded = false;  // a template load has started on this screen
    bool _holdsReveal = false;
    std::string _gameType;  // template name of the game in play
    int _wrongMoves = 0;    // wrong moves in the game in play
    int _gamesWon = 0;      // games won on this screen
    engine::Ref<engine::GameObject> _recordedGame;
    static inline engine::Ref<GameScreenHandler> _instance;
};
