#include "engine/platform/Runner.h"

#include <time.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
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
#include "engine/render/IdleFrameCheck.h"
#include "engine/render/Renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>
#endif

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

// One run of the frame loop: the state kept from frame to frame, so that the
// loop can be driven by a while loop (desktop) or by the browser's
// animation frames (web), which call Frame once per frame.
class FrameLoop {
public:
    FrameLoop(const RunOptions& o, Renderer* renderer)
        : _o(o),
          _renderer(renderer),
          _shots(o.screenshots),
          _start(Time::timeAsDouble()),
          _last(MonotonicNs()),
          _pacer(_last) {
        // The media and network libraries load once the first frame is made,
        // while the next ones are: opening them holds the dynamic loader's
        // locks, which would hold up every thread the first frame starts (the
        // video's opening, the clips' probing, the render worker) and every
        // library SDL opens. Until then FFmpeg's users on other threads wait
        // for that start.
        detail::HoldFFmpegUntilStarted();
    }

    /// Runs one frame; false once the run should end.
    bool Frame(bool pace) {
        if (Application::quitRequested()) return false;
        // Window events reach the renderer's watch when SDL is pumped; the
        // input module does that at the start of the tick (pumping twice
        // costs a round trip to the display server each frame).
        const InputModule* input = Engine::GetModule<InputModule>();
        if (!input || !input->pumpsSdlEvents()) Window::PumpEvents();
        double dt = HeadlessFrame;
        int64_t frameStart = 0;
        if (!_o.headless) {
            frameStart = MonotonicNs();
            dt = static_cast<double>(frameStart - _last) * 1e-9;
            _last = frameStart;
            if (dt > LongestFrame) dt = LongestFrame;
        }
        Engine::Tick(static_cast<float>(dt));
        if (!_mediaStarted) {
            // In the order they are needed: the sound device opens now, the
            // splash video shows soon, the first download comes later.
            _mediaStarted = true;
            detail::StartLoadingMixer();
            detail::StartLoadingFFmpeg();
            detail::StartLoadingCurl();
        }
        const double elapsed = Time::timeAsDouble() - _start;
        SaveScreenshotsDue(elapsed);
        if (_o.printStats) _stats.FrameDone(_renderer->totals().shown);
        if (_o.seconds >= 0 && elapsed + 1e-9 >= _o.seconds) return false;
        if (pace && !_o.headless) _pacer.Wait(frameStart);
        return true;
    }

    /// Ends the run: the last screenshot, the figures, the window; the exit code.
    int Finish() {
        // The run ended before the requested times: save what is on screen.
        SaveScreenshotsDue(std::numeric_limits<double>::infinity());
        if (_o.printStats) {
            const FrameTotals& t = _renderer->totals();
            std::fputs(
                _stats.Report(t.drawn, t.skipped, _renderer->firstFrameTime(), Window::shownTime())
                    .c_str(),
                stdout);
            if (t.drawn > 0)
                std::printf(
                    "stats: frames redrawn in part %ld of %ld, a frame redrew %.1f %% of the "
                    "screen on average\n",
                    t.partial, t.drawn, 100.0 * t.redrawnScreens / static_cast<double>(t.drawn));
            if (const RenderWorkerTotals w = _renderer->workerTotals(); w.frames > 0)
                std::printf(
                    "stats: render worker drew %ld frames; the main thread waited for it %ld "
                    "times, %.1f ms in all, longest %.2f ms\n",
                    w.frames, w.waits, w.seconds * 1e3, w.longest * 1e3);
            std::fflush(stdout);
        }
#ifndef __EMSCRIPTEN__
        if (!_o.headless) Window::Close();
#else
        // A page has no exit: its canvas keeps the run's last frame (the
        // end of an autoplay, a timed run) rather than going black.
#endif
        return _o.afterRun ? _o.afterRun(_code) : _code;
    }

private:
    // Saves the screenshots due by game time `elapsed` that are not saved yet.
    void SaveScreenshotsDue(double elapsed) {
        for (size_t i = 0; i < _shots.size();) {
            if (elapsed + 1e-9 < _shots[i].at) {
                ++i;
                continue;
            }
            if (!_renderer->SaveScreenshotPNG(_shots[i].path)) _code = 1;
            _shots.erase(_shots.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    const RunOptions _o;
    Renderer* _renderer;
    bool _mediaStarted = false;
    int _code = 0;
    std::vector<Screenshot> _shots;  // not saved yet
    double _start;
    int64_t _last;
    RunStatistics _stats;
    FramePacer _pacer;
};

#ifdef __EMSCRIPTEN__
// The browser drives the loop. While anything moves it calls the loop once
// per animation frame. Once the screen is idle (IdleFrameCheck.h) the
// animation frames are let go, as each costs the browser a frame of its own
// work: the loop then ticks from a timer IdleTickMs apart and builds the
// frame on every such tick. Input to the page (pre.js calls
// WakeFrameLoop) brings the animation frames back at once, and so does a
// tick that finds the screen changing; after input the loop stays on them
// for FastFramesAfterInput frames, so what the input starts shows from its
// first frame. A hidden page ticks on animation frames too, which the
// browser holds back while it is hidden (the game waits, as it always did).
class BrowserPacing {
public:
    static constexpr double IdleTickMs = 1000.0 / 15;
    static constexpr int FastFramesAfterInput = 30;

    BrowserPacing(FrameLoop* frames, Renderer* renderer) : _frames(frames), _renderer(renderer) {}

    void Start() { emscripten_set_main_loop_arg(&AnimationFrame, this, 0, 1); }

    void Wake() {
        _fastFrames = FastFramesAfterInput;
        if (_slow) Speed();
    }

    static BrowserPacing* current;

private:
    static void AnimationFrame(void* self) { static_cast<BrowserPacing*>(self)->Tick(); }
    static void TimerTick(void* self) {
        auto* pacing = static_cast<BrowserPacing*>(self);
        pacing->_timer = 0;
        if (EM_ASM_INT({ return document.hidden ? 1 : 0; })) {
            pacing->Speed();
            return;
        }
        pacing->Tick();
    }

    void Tick() {
        if (!_frames->Frame(/*pace=*/false)) {
            if (_timer) emscripten_clear_timeout(_timer);
            _timer = 0;
            emscripten_cancel_main_loop();
            current = nullptr;
            _frames->Finish();
            return;
        }
        if (_fastFrames > 0 && !_slow) --_fastFrames;
        const bool idle = _renderer->screenIdle() && _fastFrames == 0;
        if (idle && !_slow) {
            _slow = true;
            _renderer->SetIdleStride(1);
            emscripten_pause_main_loop();
        } else if (!idle && _slow) {
            Speed();
            return;
        }
        if (_slow) _timer = emscripten_set_timeout(&TimerTick, IdleTickMs, this);
    }

    // Back to animation frames.
    void Speed() {
        if (_timer) emscripten_clear_timeout(_timer);
        _timer = 0;
        _slow = false;
        _renderer->SetIdleStride(IdleFrameCheck::IdleStride);
        emscripten_resume_main_loop();
    }

    FrameLoop* _frames;
    Renderer* _renderer;
    bool _slow = false;
    long _timer = 0;  // the next timer tick while slow
    int _fastFrames = FastFramesAfterInput;
};

BrowserPacing* BrowserPacing::current = nullptr;
#endif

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
        return o.afterRun ? o.afterRun(1) : 1;
    }
#ifdef __EMSCRIPTEN__
    // Paced by the browser; this call does not return. The loop lives on
    // the heap, as a page has no exit.
    BrowserPacing::current = new BrowserPacing(new FrameLoop(o, renderer), renderer);
    BrowserPacing::current->Start();
    return 0;
#else
    FrameLoop loop(o, renderer);
    while (loop.Frame(/*pace=*/true)) {
    }
    return loop.Finish();
#endif
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// Called by the page on input (pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void WakeFrameLoop() {
    if (engine::BrowserPacing::current) engine::BrowserPacing::current->Wake();
}
#endif
