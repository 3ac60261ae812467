// What a child has played, kept on the device in one file of the
// persistent-data folder ("progress.json"; nothing is sent anywhere):
//   per letter   how often all seven games were finished, the day it was
//                last played, and per kind of game (tapping, tracing,
//                object, sorting) the games finished and the wrong moves
//                made in them;
//   per day      the seconds played (the last KeptDays days);
//   the day a grown-up last lifted the daily play-time break.
//
// Saves are atomic and durable (WriteFileDurably), so a process killed mid-save
// keeps the file of the last save. A damaged file is moved aside with one
// error line and progress starts again empty.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/Calendar.h"

/// The kinds of the seven games of a letter.
enum class GameKind { Tapping, Tracing, Object, Sorting };
/// Number of game kinds.
inline constexpr int GameKindCount = 4;
/// The kind's name in the file and in texts ("tapping", ...).
std::string_view GameKindName(GameKind kind);

/// One kind of game of one letter.
struct KindProgress {
    int played = 0;      ///< games of this kind finished
    int wrongMoves = 0;  ///< wrong moves made in them
};

/// One letter.
struct LetterProgress {
    /// Average wrong moves per finished game from which a letter needs practice.
    static constexpr float NeedsPracticeWrongMovesPerGame = 1.0f;

    int finishes = 0;                                 ///< times all seven games were finished
    std::optional<Calendar::Day> lastPlayed;          ///< day a game of it was last finished
    std::array<KindProgress, GameKindCount> kinds{};  ///< by GameKind

    /// Games finished, all kinds.
    int gamesPlayed() const;
    /// Wrong moves made, all kinds.
    int wrongMoves() const;
    /// True once games were finished with on average NeedsPracticeWrongMovesPerGame
    /// or more wrong moves each.
    bool needsPractice() const;
};

/// The progress file and its contents. Main thread.
class ProgressStore {
public:
    /// Name of the file in the persistent-data folder.
    static constexpr std::string_view FileName = "progress.json";
    /// Largest progress file read, bytes (a full one takes a few kilobytes).
    static constexpr size_t MaxFileBytes = 1024 * 1024;
    /// Days of play time kept, today included (older days are dropped on save).
    static constexpr int KeptDays = 60;

    /// Reads the file at path (nothing there: empty progress).
    explicit ProgressStore(std::string path);

    /// The store of the persistent-data folder, read on first use and again
    /// when the folder changes.
    static ProgressStore& Shared();

    /// The letter ("A".."Z", either case); an empty record for anything else.
    const LetterProgress& letter(char letter) const;
    /// A game of the kind was finished on the letter with that many wrong moves.
    void RecordGame(char letter, GameKind kind, int wrongMoves, Calendar::Day day);
    /// All seven games of the letter were finished.
    void RecordFinish(char letter, Calendar::Day day);
    /// The letter to play next: the first with the fewest finishes.
    char NextLetter() const;

    /// Seconds played on the day.
    double playSeconds(Calendar::Day day) const;
    /// Adds play time to the day (negative or not finite: ignored).
    void AddPlaySeconds(Calendar::Day day, double seconds);
    /// The day a grown-up last lifted the play-time break (nothing: never).
    std::optional<Calendar::Day> breakLiftedOn() const { return _breakLiftedOn; }
    void SetBreakLiftedOn(Calendar::Day day) { _breakLiftedOn = day; }

    /// Forgets every letter's progress (play time per day stays, so that a
    /// day's limit still holds).
    void ResetLetters();

    /// From now on nothing is written (the data folder cannot be made): Save
    /// returns false without a word, progress lives in memory for the run.
    static void KeepInMemoryOnly();
    /// Writes the file now (atomic). False on failure (one error line).
    bool Save();
    /// Forgets what is in memory and reads the file again.
    void Reload();
    /// The file's path.
    const std::string& path() const { return _path; }

private:
    void Load();
    void Clear();

    std::string _path;
    std::array<LetterProgress, 26> _letters{};
    std::optional<Calendar::Day> _breakLiftedOn;
    // Seconds per day, oldest first.
    std::vector<std::pair<Calendar::Day, double>> _playTime;
    bool _saveFailureReported = false;
    static inline bool _memoryOnly = false;
};
