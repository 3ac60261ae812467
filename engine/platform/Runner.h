// The game's frame loop. RunGame opens the window (or the headless
// offscreen one), adds the renderer module to the booted engine, and ticks
// frames until the game asks to quit, the window is closed, or the given
// game time has passed:
//   headless  fixed 1/60 s frames, as fast as the machine goes;
//   windowed  the real clock (frames of at most 0.1 s), paced to 60 frames
//             a second (sleeping between frames, so that a frame that draws
//             nothing costs almost nothing).
// Each screenshot is saved after the first frame whose game time reaches
// its time; one whose time the run does not reach is saved as the run ends.
// The engine must be booted and the content registered first; RunGame does
// not shut the engine down.
//
//     engine::Engine::Boot();
//     content::RegisterAll();
//     engine::SceneManager::LoadScene(0);
//     int code = engine::RunGame({.headless = opt.headless, .seconds = opt.seconds.value_or(-1),
//     ...}); engine::Engine::Shutdown();
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace engine {

/// A frame to save as PNG: where, and at which game time (seconds from the
/// start of the run).
struct Screenshot {
    std::string path;
    double at = 0;
};

/// How RunGame runs.
struct RunOptions {
    bool headless = false;                ///< offscreen video, fixed 1/60 s frames
    double seconds = -1;                  ///< game seconds to run (< 0: until quit)
    bool fullscreen = false;              ///< fill the display (windowed runs)
    std::vector<Screenshot> screenshots;  ///< frames to save, in any order
    int width = 1280;                     ///< window size, pixels
    int height = 720;
    std::string title = "Alphabet";
    RendererKind renderer = RendererKind::OpenGL;
    bool printStats = false;  ///< print the run's figures (RunStatistics.h) at exit
    bool fullRedraw = false;  ///< redraw every changed frame whole (Renderer.h)
    /// Called with the exit code once the loop has ended; gives the final
    /// code. Where the browser drives the frames RunGame returns before the
    /// run ends, so what follows a run belongs here.
    std::function<int(int code)> afterRun;
};

/// Runs the frame loop; returns the process exit code: 0, or 1 when no
/// window could be opened or a screenshot could not be written (then
/// passed through afterRun). In a web page it returns at once, 0, and the
/// browser runs the frames.
int RunGame(const RunOptions& options);

}  // namespace engine
