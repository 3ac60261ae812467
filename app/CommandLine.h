// The game's command line.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ScriptedDrags.h"
#include "app/ScriptedTaps.h"
#include "engine/platform/Runner.h"

/// --monkey SECONDS@START: random input for SECONDS from game time START.
struct MonkeyRun {
    double seconds = 0;
    double at = 0;
};

/// Options the game was started with.
struct CommandLine {
    bool headless = false;              ///< no window, no audio device, virtual clock
    std::optional<double> seconds;      ///< game seconds to run, then exit 0
    std::optional<double> buildBudget;  ///< milliseconds of template building per frame
    std::string dataDir;                ///< persistent data folder ("" = default)
    std::optional<unsigned> seed;       ///< seed of the shared random generator
    std::string scene;                  ///< "demo" opens the showcase scene
    /// --screenshot FILE [--at SECONDS], in the order given: each --at
    /// times the screenshot named before it.
    std::vector<engine::Screenshot> screenshots;
    std::string startLetter;  ///< open the game screen on this letter
    std::string game;         ///< load only this template on the game screen
    bool debugGrid = false;   ///< show the debug grid of templates
    bool fullscreen = false;
    std::optional<std::pair<int, int>> size;  ///< --size WxH: window (headless: drawing) pixels
    std::string renderer;             ///< "software" or "opengl" ("" = the machine's choice)
    bool stats = false;               ///< print frame and CPU figures at exit
    bool fullRedraw = false;          ///< redraw every changed frame whole
    std::string promoServer;          ///< address of the cross-promotion server
    std::optional<int> playLimit;     ///< daily play-time limit for this run, minutes (0: off)
    std::string autoplay;             ///< --autoplay letters ("A", "A-Z", "M-P"); "" : off
    std::optional<MonkeyRun> monkey;  ///< --monkey (needs --autoplay)
    std::vector<ScriptedTap> taps;    ///< --tap X,Y@SECONDS, in order given
    std::vector<ScriptedDrag> drags;  ///< --drag X1,Y1,X2,Y2@SECONDS
    bool colouring = false;           ///< open the colouring scene
    bool help = false;
    bool version = false;  ///< print the version and exit
};

/// Result of parsing: the options, or an error message for exit code 2.
struct ParseResult {
    CommandLine options;
    std::string error;
};

/// Parses argv (argv[0] is the program).
ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// The --help text.
std::string UsageText();
