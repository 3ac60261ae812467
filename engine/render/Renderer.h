// The renderer module: draws every frame at the end of the engine's tick
// (EndFrame). It opens the window (headless or on screen), then each frame:
// lays out the canvases, lets every enabled camera draw (lowest depth first;
// the ones with a render target into it, the others into the frame), draws
// the overlay canvases on top, and shows the frame (windowed) or keeps it
// for reading back (headless). A frame can be saved as a PNG file at any
// time between ticks; it is the frame the last tick drew.
//
// Add it once when the engine boots (the app through RunGame, the test
// harness in its constructor):
//     engine::Engine::AddModule(std::make_unique<engine::Renderer>(engine::RendererOptions{}));
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace engine {

class Texture2D;
class RenderTexture;

/// How the renderer module starts.
struct RendererOptions {
    WindowOptions window{.title = "Alphabet",
                         .width = 1280,
                         .height = 720,
                         .headless = true,
                         .fullscreen = false,
                         .vsync = true};
};

/// Counters of the last frame drawn.
struct FrameStats {
    int drawCalls = 0;  ///< geometry batches sent to the device
    int triangles = 0;
    int uploads = 0;  ///< textures uploaded
    int cameras = 0;  ///< cameras that drew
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

    /// Draws the current state of the world into the frame now (EndFrame does it every tick).
    void RenderFrame();
    /// Saves the last frame drawn (one is drawn first if none was) as a PNG
    /// file; false, with an error line naming the path, on failure.
    bool SaveScreenshotPNG(const std::string& path);
    /// The last frame drawn as pixels (null without a device).
    std::shared_ptr<Texture2D> CaptureFrame();
    /// Counters of the last frame.
    const FrameStats& stats() const { return _stats; }

    void BeginFrame() override;
    void EndFrame() override;
    int Order() const override { return 1000; }

private:
    void Present();
    RendererOptions _options;
    std::shared_ptr<RenderTexture> _frame;
    FrameStats _stats;
    bool _drawn = false;
};

}  // namespace engine
