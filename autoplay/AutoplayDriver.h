// The autoplay driver: an engine module that plays the whole letter flow
// with the bots. On the game screen it finds the current slot's mini-game
// (GameScreenHandler::currentGamePrefab), looks up its bot in the registry
// and lets it play through BotInput; the flow then moves on by itself.
//
// It keeps the run going where the flow would stall: a slot whose template
// cannot be loaded, or whose game has no bot, is skipped after
// missingGameSeconds (LoadNext, with a log line). It watches for progress
// (a scene, letter, slot or game change, or the bot's own progress counter)
// and fails the run when there is none for stallSeconds of game time,
// naming the game, the letter and the bot's last action.
//
// Off the game screen it plays the menus as a child would (ScreenNavigator):
// play on the main screen, then the first letter on the selection screen.
// A run started on the game screen (--start-letter) skips them.
//
// The run is over once the game screen of the letter after the last one
// has opened, or, when the last letter is Z, once the selection screen is
// shown after it. With quitWhenDone the driver then asks the application
// to quit.
//
// A run that reaches the break screen of the daily play-time limit ends
// there (passed): the games won until then count, and the summary says
// after how much play the break came.
//
// A monkey run (monkeySeconds > 0) first leaves the screen alone until
// monkeyStart, then lets the Monkey bang on it for monkeySeconds, then
// plays on: the bot finishes the game live then (or, on a menu screen, the
// navigator opens the first letter and its bot plays its first game), and
// the run is over once that game is won.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "autoplay/Monkey.h"
#include "autoplay/ScreenNavigator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "flow/GameScreenHandler.h"
#include "minigames/shared/bots/BotInput.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// The letters of a run, capitals.
struct LetterRange {
    char first = 'A';
    char last = 'Z';
};

/// Parses "A", "A-Z", "m-p" (either case); false for anything else or a
/// range that runs backwards.
bool ParseLetterRange(const std::string& text, LetterRange& out);

/// How the driver runs.
struct AutoplayOptions {
    LetterRange letters;              ///< first and last letter to play
    BotOptions bot{1};                ///< each bot's options (1 wrong move first)
    float stallSeconds = 60.0f;       ///< game seconds without progress that fail the run
    float missingGameSeconds = 4.0f;  ///< seconds before a slot without game or bot is skipped
    bool quitWhenDone = true;         ///< ask the application to quit when over
    float monkeyStart = 0;            ///< game time the monkey starts, seconds
    float monkeySeconds = 0;          ///< game seconds of random input (0: no monkey)
    unsigned monkeySeed = 1;          ///< seed of the monkey's gestures
};

/// The driver module (add it to the engine; it runs before the input module).
class AutoplayDriver final : public engine::EngineModule {
public:
    /// Slot kinds in the summary, by slot table order of the game screen.
    enum Kind { Tapping, Tracing, Object, Sorting, KindCount };

    explicit AutoplayDriver(AutoplayOptions options);

    void BeginFrame() override;
    /// Before the scripted taps and the input module.
    int Order() const override { return -300; }

    /// True once the run is over, passed or failed.
    bool finished() const { return _state != State::Running; }
    /// True when the run failed (no progress).
    bool failed() const { return _state == State::Failed; }
    /// The failure line ("" while none).
    const std::string& failure() const { return _failure; }
    /// 0 when the run passed (or still runs), 1 when it failed.
    int exitCode() const { return failed() ? 1 : 0; }
    /// Games a bot played to the end, by kind.
    int played(Kind kind) const { return _played[kind]; }
    /// Slots skipped (no template or no bot).
    int skipped() const { return _skipped; }
    /// The bot playing now (null between games).
    const GameBot* bot() const { return _bot.get(); }
    /// Name of the game the bot plays now ("" when none).
    const std::string& gameName() const { return _gameName; }
    /// Games a bot played to the end, by the registry's game name (0 when none).
    int playedGame(const std::string& game) const;
    /// True when the run ended at the break screen of the play-time limit.
    bool stoppedAtBreak() const { return _breakSeconds >= 0; }
    /// Gestures the monkey made.
    int monkeyGestures() const { return _monkey ? _monkey->gestures() : 0; }
    /// The one-line summary: letters, games per kind, game and wall
    /// seconds, frames, peak memory.
    std::string Summary() const;

private:
    enum class State { Running, Passed, Failed };
    void Finish(State state);
    void Progress();
    void EndSlot();
    void SkipRestOfLetter();
    void Skip(GameScreenHandler& handler, const std::string& why);
    void Fail();
    static Kind KindOfSlot(int slot);
    // The monkey's part of a frame; true while it has the finger.
    bool MonkeyFrame(double now);
    void EndMonkey();

    AutoplayOptions _options;
    BotInput _input;
    State _state = State::Running;
    std::string _failure;

    engine::Ref<GameScreenHandler> _handler;  // the game screen handler followed
    int _slot = -1;
    engine::Ref<engine::GameObject> _slotStartGame;  // the game live when the slot began
    engine::Ref<engine::GameObject> _game;           // the game the bot plays
    std::unique_ptr<GameBot> _bot;
    std::string _gameName;
    int _botProgress = 0;
    bool _slotHadBot = false;
    bool _seenGameScreen = false;
    std::string _sceneName;
    std::string _letter;
    double _slotStart = 0;
    double _lastProgress = 0;

    ScreenNavigator _navigator;
    std::unique_ptr<Monkey> _monkey;
    bool _monkeyDone = false;
    bool _afterMonkey = false;    // the first game won after the monkey ends the run
    bool _monkeyGameWon = false;  // ... and it has been won
    bool _adoptCurrentGame = false;
    bool _leftEarlyLogged = false;
    char _navLetter = 'A';  // the letter the navigator opens from the menus

    std::array<int, KindCount> _played{};
    std::map<std::string, int> _playedGames;
    int _skipped = 0;
    double _breakSeconds = -1;  // today's play time when the break screen showed
    std::string _breakLetter;   // the letter played then
    std::string _lettersPlayed;
    long _startFrame = 0;
    double _startTime = 0;
    std::chrono::steady_clock::time_point _wallStart;
};

}  // namespace autoplay
