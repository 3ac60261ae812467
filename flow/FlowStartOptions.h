// How the run starts, as asked on the command line. The app sets these
// before scene 0 loads; the splash and the game screen read them.
//
//   startLetter  skip the splash, main and selection screens and open the
//                game screen on this letter;
//   game         open the game screen and load only this mini-game template
//                (as the debug grid does), then go on with the sequence;
//   debugGrid    show the game screen's debug grid.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Start-up settings of the letter flow. Static members only; main thread.
class FlowStartOptions {
public:
    FlowStartOptions() = delete;

    /// Letter to open the game screen on ("A" to "Z"); empty: the normal start.
    static inline std::string startLetter;
    /// Mini-game template to load alone on the first game screen; empty: the sequence.
    static inline std::string game;
    /// Whether the game screen shows its debug grid.
    static inline bool debugGrid = false;

    /// True when the splash goes straight to the game screen (a letter or a game was asked for).
    static bool SkipsToGameScreen() { return !startLetter.empty() || !game.empty(); }
    /// The capital letter ("A" to "Z") of a one-letter text in either case, or nothing.
    static std::optional<std::string> NormalizeLetter(std::string_view text);
    /// Takes the game asked for (once): returns it and clears it.
    static std::string TakeGame();
    /// Back to the normal start (tests).
    static void Reset();
};
