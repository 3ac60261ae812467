// The renderer module: draws the frame at the end of the engine's tick
// (EndFrame). It opens the window (headless or on screen), then each frame
// lays out the canvases and builds the frame's drawing: every enabled
// camera (lowest depth first; the ones with a render target into it, the
// others into the frame), then the overlay canvases on top.
//
// Drawing happens only when it changes pixels. The frame's commands are
// built as a list (cheap) and compared with the list last drawn, together
// with a serial of every pixel change on the device outside the frame
// (texture uploads, video frames, immediate drawing); when both are equal
// the frame is neither drawn nor shown again, and the window keeps showing
// the last one (it is shown again when the platform says the window was
// uncovered). Game logic, physics, audio and input run every tick anyway.
//
// After half a second without change an idle window's frame is built on
// every fourth tick only, and at once on a tick that applied input, changed
// the scene's shape (a transform, an object or component switched on or
// off), changed pixels on the device (an upload, a video frame) or
// uncovered the window; the first frame of any other change (a colour, a
// sprite or a text on an object that stays put) shows at most three ticks
// late (IdleFrameCheck.h).
//
// A changed frame redraws only the parts of the screen whose drawing
// differs from the last frame's (FrameDamage.h: primitives compared with
// their textures' content versions), over the last frame kept in the frame
// texture, and the window is sent only those parts. Too much change, a new
// size or device, and frames that must settle redraw it whole.
//
// A frame in which cameras draw into render targets is drawn once more, so
// that what shows those targets catches up with them.
//
// A changed frame is replayed and shown at the end of the tick. With SDL's
// software renderer in a window that happens on a render worker thread
// while the main thread goes on with the next tick; the main thread waits
// for that frame before it touches the device again (an upload, a read-back,
// immediate drawing, window events), so what it sees is what the
// synchronous path would show. The OpenGL renderer draws on the main thread,
// whose context it is. RendererOptions::drawThread chooses.
//
// Headless, frames are drawn only when someone reads them: a screenshot,
// CaptureFrame, or reading back a render target a camera draws into. Tests
// and benchmarks that need every tick drawn say so with SetDrawEveryFrame.
//
// Add it once when the engine boots (the app through RunGame, the test
// harness in its constructor):
//     engine::Engine::AddModule(std::make_unique<engine::Renderer>(engine::RendererOptions{}));
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/IdleFrameCheck.h"

struct SDL_Rect;

namespace engine {
namespace detail {
class FrameDamage;
}

class Camera;
class Texture2D;
class RenderTexture;

/// Which thread replays and shows a changed frame.
enum class DrawThread {
    Automatic,  ///< the render worker in a window with SDL's software renderer, else the main
                ///< thread
    Main,       ///< always the main thread
    Worker,     ///< the render worker whenever the device is SDL's software renderer (headless too)
};

/// How the renderer module starts.
struct RendererOptions {
    WindowOptions window{.title = "Alphabet",
                         .width = 1280,
                         .height = 720,
                         .headless = true,
                         .fullscreen = false,
                         .vsync = true};
    /// Draw (and, in a window, show) every tick, changed or not.
    bool drawEveryFrame = false;
    /// Where changed frames are drawn. The OpenGL renderer always draws on
    /// the main thread (its context belongs to it).
    DrawThread drawThread = DrawThread::Automatic;
    /// Redraw only the changed parts of a frame (off: every changed frame whole).
    bool partialRedraw = true;
};

/// Counters of the last frame drawn.
struct FrameStats {
    int drawCalls = 0;  ///< geometry batches sent to the device
    int triangles = 0;
    int uploads = 0;        ///< textures uploaded
    int cameras = 0;        ///< cameras that drew
    size_t atlasBytes = 0;  ///< device memory of the atlas pages small pictures share
    bool partial = false;   ///< the last frame drawn redrew only part of the screen
    int redrawnPixels = 0;  ///< pixels of the screen the last frame drawn redrew
    int redrawnRects = 0;   ///< rectangles it redrew (1 when whole)
};

/// What the device copies of pictures and targets take now, bytes.
struct DeviceMemory {
    size_t atlasPages = 0;     ///< the atlas pages small pictures share
    size_t atlasPictures = 0;  ///< the part of them the pictures there take
    int atlasPageCount = 0;
    size_t pictures = 0;  ///< pictures with a texture of their own
    int pictureCount = 0;
    size_t targets = 0;  ///< render targets, the frame among them
    int targetCount = 0;
    size_t scaledCopies = 0;  ///< pictures kept at their drawn size (software renderer)
};

/// Frames since the renderer started.
struct FrameTotals {
    long drawn = 0;             ///< frames whose drawing reached the device
    long skipped = 0;           ///< ticks that drew nothing (unchanged, or headless and unread)
    long shown = 0;             ///< frames presented in the window
    long partial = 0;           ///< drawn frames that redrew only part of the screen
    double redrawnScreens = 0;  ///< the screen areas drawn frames redrew, in screens
};

/// The render worker's figures since the renderer started.
struct RenderWorkerTotals {
    long frames = 0;     ///< frames (or re-shows) the worker drew
    long waits = 0;      ///< times the main thread found it busy and waited
    double seconds = 0;  ///< wall time of those waits
    double longest = 0;  ///< the longest wait, seconds
};

/// Draws the frame. Engine module (order 1000: after every other EndFrame).
class Renderer final : public EngineModule {
public:
    explicit Renderer(RendererOptions options = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The running renderer module, or null.
    static Renderer* instance();
    /// True when a window and graphics device are open.
    bool ok() const;

    /// Builds the frame from the current state of the world and draws it
    /// when it differs from the frame last drawn; true when it drew.
    bool RenderFrame();
    /// Draws every tick, changed or not (tests that count draws, benchmarks).
    void SetDrawEveryFrame(bool on) { _options.drawEveryFrame = on; }
    bool drawEveryFrame() const { return _options.drawEveryFrame; }
    /// Frames drawn, skipped and shown so far.
    const FrameTotals& totals() const { return _totals; }
    /// Where changed frames are drawn from now on.
    void SetDrawThread(DrawThread where);
    DrawThread drawThread() const { return _options.drawThread; }
    /// Lets go of the device copies of pictures (not render targets) that no
    /// frame built in the last `frames` has drawn; they are uploaded again
    /// when drawn. A window's renderer does it itself every few seconds
    /// (UnusedFrames). Returns the bytes let go.
    size_t ReleaseUnusedDeviceCopies(uint64_t frames);
    /// What the device copies take now (waits for a frame being drawn).
    DeviceMemory deviceMemory() const;
    /// Redraw only the changed parts of frames (on by default).
    void SetPartialRedraw(bool on);
    bool partialRedraw() const { return _options.partialRedraw; }
    /// True while a window's screen counts as idle (IdleFrameCheck.h).
    bool screenIdle() const { return _idle.idle(); }
    /// Builds an idle screen's frame on one tick in `ticks` (see IdleFrameCheck::SetStride).
    void SetIdleStride(int ticks) { _idle.SetStride(ticks); }
    /// The render worker's figures.
    RenderWorkerTotals workerTotals() const;
    /// Seconds (steady clock) when the first frame was shown in the window,
    /// or drawn headless; negative before that.
    double firstFrameTime() const;
    /// Saves the frame of the current state (drawn first when it changed)
    /// as a PNG file; false, with an error line naming the path, on failure.
    bool SaveScreenshotPNG(const std::string& path);
    /// The frame of the current state as pixels (null without a device).
    std::shared_ptr<Texture2D> CaptureFrame();
    /// Counters of the last frame built.
    const FrameStats& stats() const { return _stats; }
    /// Headless, builds frames tick by tick as a window does (every tick
    /// while they change, then the idle check) instead of only the frames
    /// someone reads: tests of what a window would show, and when.
    void SetFramesAsInAWindow(bool on) { _framesAsInAWindow = on; }
    /// The pixels of the frame last drawn, as the window would show them
    /// now (nothing is built; null before the first frame or without a device).
    std::shared_ptr<Texture2D> LastDrawnFrame();

    void BeginFrame() override;
    void EndFrame() override;
    int Order() const override { return 1000; }

private:
    void Present(const std::vector<SDL_Rect>* parts);
    // Runs the cameras' post-render work after the frame's own drawing.
    void RunPostRenderHooks(const std::vector<Camera*>& cameras);
    RendererOptions _options;
    std::shared_ptr<RenderTexture> _frame;
    FrameStats _stats;
    FrameTotals _totals;
    std::vector<unsigned char> _lastCommands;  // the commands of the frame last drawn
    uint64_t _lastSerial = 0;
    uint64_t _lastDevice = 0;
    bool _haveLast = false;
    bool _settle = false;  // draw the next frame too: cameras' targets changed in this one
    bool _shownOnce = false;
    bool _framesAsInAWindow = false;
    IdleFrameCheck _idle;                // when a window's frame is built
    IdleFrameCheck::Signs _beforeHooks;  // the signs once the frame's own work was done
    std::unique_ptr<detail::FrameDamage> _damage;
    std::vector<SDL_Rect> _shownParts;  // the parts of the window the frame just drawn changed
    bool _showWhole = true;             // the frame just drawn is shown whole
    uint64_t _frameVersion = 0;         // the frame texture's content version when last drawn
    uint64_t _builtFrames = 0;
    // In a window, device copies of pictures unused for UnusedFrames built
    // frames (10 s of change at 60 frames a second) go; checked every
    // ReleaseCheckFrames built frames.
    static constexpr uint64_t UnusedFrames = 600;
    static constexpr uint64_t ReleaseCheckFrames = 120;
    double _firstFrame = -1;
};

}  // namespace engine
