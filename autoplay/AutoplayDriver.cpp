#include "autoplay/AutoplayDriver.h"

#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "autoplay/BotRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "flow/CategoryManager.h"
#include "flow/SceneNames.h"
#include "services/BreakScreenHandler.h"
#include "services/PlayTimeKeeper.h"

namespace autoplay {
namespace {

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Resident memory now, kilobytes (0 when /proc is not there).
long ResidentKilobytes() {
    // The second field counts pages, so 1000 pages of 4096 bytes give 4000 kB. Anything but two
    // numbers read gives 0.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long PeakMemoryKilobytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // kilobytes on Linux
}

std::string Mb(size_t bytes) {
    return Fixed(static_cast<double>(bytes) / (1024.0 * 1024.0), 1);
}

/// Where the memory is, for the soak run's letter line: the allocator's
/// blocks in use and the free space it holds, and in a window the device
/// copies of pictures (SDL's software renderer keeps them in the heap).
std::string MemoryBreakdown() {
    std::string text;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    text += ", heap in use " + Mb(heap.uordblks + heap.hblkhd) + " MB, free in the heap " +
            Mb(heap.fordblks) + " MB";
#endif
    const engine::Renderer* renderer = engine::Renderer::instance();
    if (!renderer || !renderer->ok() || engine::Window::headless()) return text;
    const engine::DeviceMemory d = renderer->deviceMemory();
    text += "; device copies: atlas " + Mb(d.atlasPictures) + " of " + Mb(d.atlasPages) +
            " MB in " + std::to_string(d.atlasPageCount) + " pages, pictures " + Mb(d.pictures) +
            " MB (" + std::to_string(d.pictureCount) + "), targets " + Mb(d.targets) + " MB (" +
            std::to_string(d.targetCount) + "), scaled copies " + Mb(d.scaledCopies) + " MB";
    return text;
}

/// The soak run's line after each letter: resident memory and what the
/// decoded-audio cache holds of it (the cache grows up to its budget).
void LogLetterDone(char letter, size_t count) {
    engine::Debug::Log(
        std::string("Autoplay: letter ") + letter + " done (" + std::to_string(count) +
        "), resident memory " + Fixed(static_cast<double>(ResidentKilobytes()) / 1024.0, 1) +
        " MB, audio cache " + Mb(engine::AudioClip::cachedBytes()) + " MB" + MemoryBreakdown());
}

}  // namespace

// m-p gives M and P, and a single c gives C for both ends. On false, out is left alone.
bool ParseLetterRange(const std::string& text, LetterRange& out) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    if (text.size() == 1 && letter(text[0])) {
        out.first = out.last = Upper(text[0]);
        return true;
    }
    if (text.size() == 3 && letter(text[0]) && text[1] == '-' && letter(text[2]) &&
        Upper(text[0]) <= Upper(text[2])) {
        out.first = Upper(text[0]);
        out.last = Upper(text[2]);
        return true;
    }
    return false;
}

// The start values are taken here, so Summary measures from construction, and the stall clock
// starts now rather than at zero.
AutoplayDriver::AutoplayDriver(AutoplayOptions options)
    : _options(options),
      _startFrame(engine::Time::frameCount()),
      _startTime(engine::Time::timeAsDouble()),
      _wallStart(std::chrono::steady_clock::now()) {
    _lastProgress = _startTime;
    _navLetter = _options.letters.first;
}

// Slot 0 would fall to Sorting like any other number not listed, which is why EndSlot calls this
// only for slots from 1 up.
AutoplayDriver::Kind AutoplayDriver::KindOfSlot(int slot) {
    switch (slot) {
        case 1:
        case 4:
            return Tapping;
        case 2:
        case 5:
            return Tracing;
        case 3:
        case 6:
            return Object;
        default:
            return Sorting;
    }
}

void AutoplayDriver::Progress() {
    _lastProgress = engine::Time::timeAsDouble();
}

// Scores the slot being left and clears everything tied to it. _slot is -1 afterwards, so a second
// call in a row counts nothing; callers that still need the number save it first.
void AutoplayDriver::EndSlot() {
    // A slot left without a bot playing it was skipped, by the driver or by
    // the flow (a template that cannot be loaded).
    // Slot 0 is a game opened by name (--game) before the sequence: it
    // counts by game, not by slot kind.
    if (_slotHadBot && _slot >= 0 && _slot <= GameScreenHandler::SlotCount) {
        if (_slot >= 1) ++_played[KindOfSlot(_slot)];
        ++_playedGames[_gameName];
        if (_afterMonkey) _monkeyGameWon = true;
    } else if (_slot >= 1 && _slot <= GameScreenHandler::SlotCount) {
        ++_skipped;
    }
    _slot = -1;
    _slotHadBot = false;
    _bot.reset();
    _gameName.clear();
    _game.Reset();
    _input.Cancel();
}

// The log line comes first because it quotes the slot number that EndSlot clears. Progress runs
// before LoadNext, so the wait for the next game starts with a fresh stall clock.
void AutoplayDriver::Skip(GameScreenHandler& handler, const std::string& why) {
    engine::Debug::Log("Autoplay: skipping slot " + std::to_string(_slot) + " of letter " +
                       GameScreenHandler::CurrentLetter + ": " + why);
    _slotHadBot = false;
    const int slot = _slot;
    EndSlot();
    _slot = slot;  // followed on: the flow's next slot counts from here
    Progress();
    handler.LoadNext();
}

void AutoplayDriver::SkipRestOfLetter() {
    // The flow moved on to another letter: the slots never seen went by
    // without a game.
    if (_slot < 1) return;
    // Were SlotCount 7 and the last slot 5, EndSlot would score slot 5 and the loop would add 2
    // for slots 6 and 7.
    const int last = _slot;
    EndSlot();
    for (int s = last + 1; s <= GameScreenHandler::SlotCount; ++s) ++_skipped;
}

void AutoplayDriver::Finish(State state) {
    if (state == State::Passed && !_lettersPlayed.empty())
        LogLetterDone(_lettersPlayed.back(), _lettersPlayed.size());
    if (_monkeyGameWon) _slot = -1;  // the run ends with the game won; nothing was skipped
    if (state == State::Passed && !_monkeyGameWon)
        SkipRestOfLetter();
    else
        EndSlot();
    _state = state;
    if (_options.quitWhenDone) engine::Application::Quit();
}

int AutoplayDriver::playedGame(const std::string& game) const {
    auto it = _playedGames.find(game);
    return it == _playedGames.end() ? 0 : it->second;
}

// True means the frame belongs to the monkey, and BeginFrame then does no more than step the
// input. With start 5 and length 120 it waits until 5 s, makes gestures until 125 s, and on the
// first frame from then on hands over and returns false, so the bots begin in that same frame.
bool AutoplayDriver::MonkeyFrame(double now) {
    if (_options.monkeySeconds <= 0 || _monkeyDone) return false;
    Progress();
    if (now < _options.monkeyStart) return true;
    // Made before the end test because EndMonkey reads the gesture count from it, even when one
    // long frame jumps past the whole period.
    if (!_monkey) {
        _monkey = std::make_unique<Monkey>(_options.monkeySeed);
        engine::Debug::Log("Autoplay: the monkey starts on " +
                           engine::SceneManager::GetActiveScene().name + " for " +
                           Fixed(_options.monkeySeconds, 0) + " s");
    }
    if (now >= static_cast<double>(_options.monkeyStart) + _options.monkeySeconds) {
        EndMonkey();
        return false;
    }
    if (!_input.busy()) _monkey->Step(_input);
    return true;
}

void AutoplayDriver::EndMonkey() {
    _monkeyDone = true;
    _afterMonkey = true;
    _input.Cancel();
    engine::Debug::Log("Autoplay: the monkey made " + std::to_string(_monkey->gestures()) +
                       " gestures; the bots play on from " +
                       engine::SceneManager::GetActiveScene().name);
    // The bots start afresh on whatever the monkey left: the game live now
    // is theirs, and only what they play counts.
    if (GameScreenHandler::Instance() && !GameScreenHandler::CurrentLetter.empty()) {
        _options.letters.first = _options.letters.last = Upper(GameScreenHandler::CurrentLetter[0]);
        _navLetter = _options.letters.first;
    }
    // Forgetting the handler makes BeginFrame treat the open game screen as new, and clearing
    // _seenGameScreen below keeps that from looking like a finished letter.
    _handler.Reset();
    _slot = -1;
    _slotHadBot = false;
    _bot.reset();
    _game.Reset();
    _gameName.clear();
    // Without this the game already on screen would be taken for a leftover of the previous slot
    // and get no bot.
    _adoptCurrentGame = true;
    _seenGameScreen = false;
    _played = {};
    _playedGames.clear();
    _skipped = 0;
    _lettersPlayed.clear();
    Progress();
}

void AutoplayDriver::Fail() {
    const bool onMenu = !_bot && !_navigator.screen().empty();
    // The message is put together before Finish, whose EndSlot clears the bot and the game name it
    // quotes. The name falls back from the bot's game to the game object, then the menu screen,
    // and last to "no game".
    const std::string game = !_gameName.empty() ? _gameName
                             : _game            ? _game->name()
                             : onMenu           ? _navigator.screen()
                                                : std::string("no game");
    _failure = "Autoplay: no progress for " + Fixed(_options.stallSeconds, 0) + " s in " + game +
               " (letter " +
               (GameScreenHandler::CurrentLetter.empty() ? std::string("?")
                                                         : GameScreenHandler::CurrentLetter) +
               ", slot " + std::to_string(_slot) + ", scene " + _sceneName + "); last action: " +
               (_bot     ? _bot->lastAction()
                : onMenu ? _navigator.lastAction()
                         : std::string("none"));
    engine::Debug::LogError(_failure);
    Finish(State::Failed);
}

void AutoplayDriver::BeginFrame() {
    if (_state != State::Running) return;
    const double now = engine::Time::timeAsDouble();
    if (MonkeyFrame(now)) {
        _input.Step();
        return;
    }

    if (BreakScreenHandler* breaks = BreakScreenHandler::Instance(); breaks && breaks->isShown()) {
        // The daily limit was reached: the game in progress was finished
        // and the break stays until a grown-up lifts it, so the run ends.
        const PlayTimeKeeper* keeper = PlayTimeKeeper::Instance();
        _breakSeconds = keeper ? keeper->todaySeconds() : 0;
        _breakLetter = GameScreenHandler::CurrentLetter;
        engine::Debug::Log("Autoplay: the break screen shows after " +
                           Fixed(_breakSeconds / 60.0, 1) + " min of play today; the run ends");
        EndSlot();
        Finish(State::Passed);
        return;
    }

    const std::string scene = engine::SceneManager::GetActiveScene().name;
    if (scene != _sceneName) {
        _sceneName = scene;
        Progress();
    }
    const bool lastIsZ = _options.letters.last == 'Z';
    if (lastIsZ && _seenGameScreen && scene == SceneNames::SelectionScreen) {
        // After z the flow returns here; earlier, something left the game
        // screen (a tap on its back button): the letter is opened again.
        if (!_lettersPlayed.empty() && _lettersPlayed.back() == 'Z') {
            Finish(State::Passed);
            return;
        }
        if (!_leftEarlyLogged) {
            engine::Debug::LogWarning(std::string("Autoplay: the game screen of ") + _navLetter +
                                      " was left before its end; opening it again");
            _leftEarlyLogged = true;
        }
    } else {
        _leftEarlyLogged = false;
    }

    GameScreenHandler* handler = GameScreenHandler::Instance();
    if (handler && handler != _handler.get()) {
        // A new game screen: a new letter. The memory line lets a soak run
        // show whether memory grows from letter to letter.
        if (_seenGameScreen && !_lettersPlayed.empty())
            LogLetterDone(_lettersPlayed.back(), _lettersPlayed.size());
        SkipRestOfLetter();
        _handler = handler;
        _slot = -1;
        Progress();
        const std::string selected = CategoryManager::SelectedCategory;
        if (_seenGameScreen && !lastIsZ && selected.size() == 1 &&
            Upper(selected[0]) == _options.letters.last + 1) {
            Finish(State::Passed);
            return;
        }
        _seenGameScreen = true;
        if (selected.size() == 1) {
            _lettersPlayed += Upper(selected[0]);
            _navLetter = Upper(selected[0]);
        }
    }

    // The menus count as progress only when the screen changes (above): a
    // navigator tapping in vain fails the run like a stuck game.
    if (!handler && !_input.busy()) _navigator.Step(_input, _navLetter);

    if (handler && !handler->isLeaving()) {
        engine::GameObject* game = handler->currentGamePrefab();
        if (handler->currentGame() != _slot) {
            const int from = _slot;
            EndSlot();
            // Slots the flow went through between two frames had no game.
            for (int s = std::max(from, 0) + 1;
                 s < handler->currentGame() && s <= GameScreenHandler::SlotCount; ++s)
                ++_skipped;
            _slot = handler->currentGame();
            _slotStart = now;
            // After the monkey the game live now is the one to play.
            _slotStartGame = _adoptCurrentGame ? nullptr : game;
            _adoptCurrentGame = false;
            Progress();
        }
        const bool newGame = game && game != _slotStartGame.get();
        if (newGame && game != _game.get()) {
            _bot.reset();
            _game = game;
            _slotStart = now;
            Progress();
        }
        if (newGame && !_bot) {
            BotOptions botOptions = _options.bot;
            _bot = MakeBotFor(*game, botOptions, _gameName);
            if (_bot) {
                _slotHadBot = true;
                _botProgress = _bot->progress();
                engine::Debug::Log("Autoplay: " + _gameName + " on letter " +
                                   GameScreenHandler::CurrentLetter);
            } else if (now - _slotStart > _options.missingGameSeconds) {
                Skip(*handler, "no bot for " + game->name());
            }
        } else if (!newGame && _slot >= 1 && _slot <= GameScreenHandler::SlotCount &&
                   now - _slotStart > _options.missingGameSeconds) {
            Skip(*handler, "no game was loaded");
        }
        if (_bot) {
            if (!_input.busy()) _bot->Step(_input);
            if (_bot->progress() != _botProgress) {
                _botProgress = _bot->progress();
                Progress();
            }
        }
    }

    _input.Step();
    if (_monkeyGameWon) {
        Finish(State::Passed);
        return;
    }
    if (now - _lastProgress > _options.stallSeconds) Fail();
}

std::string AutoplayDriver::Summary() const {
    const double gameSeconds = engine::Time::timeAsDouble() - _startTime;
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    std::string letters = _lettersPlayed.empty()       ? std::string("none")
                          : _lettersPlayed.size() == 1 ? _lettersPlayed
                                                       : std::string(1, _lettersPlayed.front()) +
                                                             "-" + _lettersPlayed.back();
    std::string byGame;
    for (const BotEntry& entry : BotRegistry())
        byGame += (byGame.empty() ? "" : ", ") + entry.game + " " +
                  std::to_string(playedGame(entry.game));
    if (_monkey) byGame += "; monkey gestures " + std::to_string(_monkey->gestures());
    if (stoppedAtBreak())
        byGame += "; stopped at the break screen after " + Fixed(_breakSeconds / 60.0, 1) +
                  " min of play today (letter " +
                  (_breakLetter.empty() ? std::string("?") : _breakLetter) + ")";
    return "Autoplay: letters " + letters + " (" + std::to_string(_lettersPlayed.size()) +
           "), games played: tapping " + std::to_string(_played[Tapping]) + ", tracing " +
           std::to_string(_played[Tracing]) + ", object " + std::to_string(_played[Object]) +
           ", sorting " + std::to_string(_played[Sorting]) + ", skipped " +
           std::to_string(_skipped) + "; by game: " + byGame + "; game " + Fixed(gameSeconds, 1) +
           " s, wall " + Fixed(wallSeconds, 1) + " s, frames " +
           std::to_string(engine::Time::frameCount() - _startFrame) + ", peak memory " +
           Fixed(static_cast<double>(PeakMemoryKilobytes()) / 1024.0, 1) + " MB";
}

}  // namespace autoplay
