#include "engine/platform/Runner.h"

#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/media/detail/FFmpegLibrary.h"
#include "engine/media/detail/MixerLibrary.h"
#include "engine/net/detail/CurlLibrary.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunStatistics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr double HeadlessFrame = 1.0 / 60.0;
constexpr double LongestFrame = 0.1;  // a stall never advances the game more than this
constexpr int64_t WindowFrameNs = 1'000'000'000 / 60;

// The monotonic clock, nanoseconds.
int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Paces a window's frames to 60 a second. The deadlines lie on the
// monotonic clock, so each frame costs one absolute sleep and no clock read
// of its own (the frame's start, read once for its delta, settles whether
// it is late). A frame more than one frame late moves the deadlines on
// rather than hurrying to catch up.
class FramePacer {
public:
    explicit FramePacer(int64_t now) : _deadline(now) {}
    /// Sleeps until the next deadline; frameStart is when the frame just run began.
    void Wait(int64_t frameStart) {
        _deadline += WindowFrameNs;
        if (_deadline < frameStart - WindowFrameNs) _deadline = frameStart;
        const timespec until{static_cast<time_t>(_deadline / 1'000'000'000),
                             static_cast<long>(_deadline % 1'000'000'000)};
        // A deadline already past returns at once; a signal resumes the same sleep.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }

private:
    int64_t _deadline;  // monotonic clock, nanoseconds
};
}  // namespace

int RunGame(const RunOptions& o) {
    Engine::Boot();
    Renderer* renderer = Renderer::instance();
    if (!renderer) {
        RendererOptions ro;
        ro.window.title = o.title;
        ro.window.width = o.width;
        ro.window.height = o.height;
        ro.window.headless = o.headless;
        ro.window.fullscreen = o.fullscreen;
        ro.window.vsync = true;
        ro.window.renderer = o.renderer;
        ro.partialRedraw = !o.fullRedraw;
        if (o.headless) Screen::SetResolution(o.width, o.height);
        auto module = std::make_unique<Renderer>(ro);
        renderer = module.get();
        Engine::AddModule(std::move(module));
    }
    renderer->SetPartialRedraw(!o.fullRedraw);  // also a renderer the set-up added
    if (!renderer->ok()) {
        Debug::LogError("No window or graphics device; cannot run the game");
        return 1;
    }
    // The media and network libraries load once the first frame is made,
    // while the next ones are: opening them holds the dynamic loader's locks,
    // which would hold up every thread the first frame starts (the video's
    // opening, the clips' probing, the render worker) and every library SDL
    // opens. Until then FFmpeg's users on other threads wait for that start.
    detail::HoldFFmpegUntilStarted();
    bool mediaStarted = false;
    int code = 0;
    bool shot = o.screenshotPath.empty();
    const double start = Time::timeAsDouble();
    int64_t last = MonotonicNs();
    RunStatistics stats;
    FramePacer pacer(last);
    while (!Application::quitRequested()) {
        // Window events reach the renderer's watch when SDL is pumped; the
        // input module does that at the start of the tick (pumping twice
        // costs a round trip to the display server each frame).
        const InputModule* input = Engine::GetModule<InputModule>();
        if (!input || !input->pumpsSdlEvents()) Window::PumpEvents();
        double dt = HeadlessFrame;
        int64_t frameStart = 0;
        if (!o.headless) {
            frameStart = MonotonicNs();
            dt = static_cast<double>(frameStart - last) * 1e-9;
            last = frameStart;
            if (dt > LongestFrame) dt = LongestFrame;
        }
        Engine::Tick(static_cast<float>(dt));
        if (!mediaStarted) {
            // In the order they are needed: the sound device opens now, the
            // splash video shows soon, the first download comes later.
            mediaStarted = true;
            detail::StartLoadingMixer();
            detail::StartLoadingFFmpeg();
            detail::StartLoadingCurl();
        }
        const double elapsed = Time::timeAsDouble() - start;
        if (!shot && elapsed + 1e-9 >= o.screenshotAt) {
            shot = true;
            if (!renderer->SaveScreenshotPNG(o.screenshotPath)) code = 1;
        }
        if (o.printStats) stats.FrameDone(renderer->totals().shown);
        if (o.seconds >= 0 && elapsed + 1e-9 >= o.seconds) break;
        if (!o.headless) pacer.Wait(frameStart);
    }
    if (!shot) {
        // The run ended before the requested time: save what is on screen.
        if (!renderer->SaveScreenshotPNG(o.screenshotPath)) code = 1;
    }
    if (o.printStats) {
        const FrameTotals& t = renderer->totals();
        std::fputs(stats.Report(t.drawn, t.skipped, renderer->firstFrameTime(), Window::shownTime())
                       .c_str(),
                   stdout);
        if (t.drawn > 0)
            std::printf(
                "stats: frames redrawn in part %ld of %ld, a frame redrew %.1f %% of the "
                "screen on average\n",
                t.partial, t.drawn, 100.0 * t.redrawnScreens / static_cast<double>(t.drawn));
        if (const RenderWorkerTotals w = renderer->workerTotals(); w.frames > 0)
            std::printf(
                "stats: render worker drew %ld frames; the main thread waited for it %ld times, "
                "%.1f ms in all, longest %.2f ms\n",
                w.frames, w.waits, w.seconds * 1e3, w.longest * 1e3);
        std::fflush(stdout);
    }
    if (!o.headless) Window::Close();
    return code;
}

}  // namespace engine
