// The game's window and the graphics device that draws into it. There is
// one per process: opened by the renderer module (or RunGame) and kept open
// until Close, so a test suite that boots the engine many times reuses it.
//
// Desktops get a resizable 16:9 window (1280 x 720 by default) drawn by the
// OpenGL backend of SDL's renderer where there is a graphics device, and by
// SDL's software renderer where OpenGL would run on the CPU; phones use the
// GLES backend. Headless runs use SDL's offscreen video driver: the same
// renderer and drawing path, with no window on any display.
#pragma once

#include <string>

namespace engine {

/// Which of SDL's renderers draws. The software renderer presents through
/// the window system's own surface (shared memory on X11), never through
/// OpenGL, so it loads no GL driver at all. Window::PreferredRenderer picks
/// one for the machine; the software renderer is also used when OpenGL
/// cannot start.
enum class RendererKind {
    OpenGL,    ///< the OpenGL backend (GLES on phones)
    Software,  ///< SDL's software renderer (no composed blend modes: sprite
               ///< masks are composed on the CPU, other such modes fall back
               ///< to alpha blending with a warning)
};

/// How to open the window.
struct WindowOptions {
    std::string title = "Alphabet";
    int width = 1280;         ///< pixels (headless: the size of the drawing area)
    int height = 720;         ///< pixels
    bool headless = false;    ///< offscreen video driver, nothing shown
    bool fullscreen = false;  ///< fill the display (desktop)
    bool vsync = true;        ///< wait for the display on present (not headless)
    RendererKind renderer = RendererKind::OpenGL;
};

/// The process's window (static operations, main thread only).
class Window {
public:
    /// Opens the window and its renderer. When one is open already in the
    /// same mode with the same renderer choice it is reused (and resized to
    /// the options); otherwise it is closed first. False, with an error line, when the
    /// platform has no video or renderer.
    static bool Open(const WindowOptions& options);
    /// Closes the window; textures drop their device copies first.
    static void Close();
    /// True while a window (headless or not) is open.
    static bool isOpen();
    /// True when the open window uses the offscreen driver.
    static bool headless();
    /// When the window was shown on the display, steady-clock seconds (-1 before,
    /// and for headless runs, whose window is never shown).
    static double shownTime();
    /// Name of the renderer backend ("opengl", "opengles2", ...; "" when closed).
    static std::string rendererName();
    /// The renderer for this machine when none is asked for: OpenGL (GLES)
    /// on phones and where the system has a graphics device (a DRM render
    /// node), the software renderer where OpenGL could only run on the CPU
    /// (no render node, or LIBGL_ALWAYS_SOFTWARE set). Without a GPU the
    /// software renderer draws our frames for less CPU than Mesa's software
    /// rasteriser and spares its ~70 MiB (bench/figures.sh).
    static RendererKind PreferredRenderer();

    /// Full-screen switch (desktop windows).
    static void SetFullScreen(bool on);
    static bool fullScreen();
    /// Resizes the window, pixels.
    static void SetSize(int width, int height);
    /// Sets the title bar text.
    static void SetTitle(const std::string& title);

    /// Reads what the platform queued (SDL_PumpEvents): window events reach
    /// the window's watch, input events SDL's queue. Waits for the frame
    /// the render worker draws first. Main thread.
    static void PumpEvents();
    /// Applies what the platform reported since the last call (new window
    /// size, quit request from the window's close button). The renderer
    /// calls it at the start of every frame.
    static void ProcessPlatformEvents();
    /// True once after the platform said the window's pixels were lost
    /// (uncovered, resized, restored): the frame must be shown again.
    static bool ConsumeExposed();
};

}  // namespace engine
