#include "engine/render/Renderer.h"

#include <SDL.h>

#include <vector>

#include "engine/core/ChangeStamp.h"
#include "engine/core/Debug.h"
#include "engine/core/PixelStamp.h"
#include "engine/core/WakeStamp.h"
#include "engine/platform/RunStatistics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/FrameDamage.h"
#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/RenderPipeline.h"
#include "engine/render/detail/RenderUi.h"

namespace engine {

namespace {
IdleFrameCheck::Signs CurrentSigns(bool exposed) {
    return {ChangeStamp::Current(), PixelStamp::Current(), detail::DeviceGeneration(),
            WakeStamp::Current(), exposed};
}
}  // namespace

Renderer::Renderer(RendererOptions options)
    : _options(std::move(options)), _damage(std::make_unique<detail::FrameDamage>()) {
    WindowOptions w = _options.window;
    if (w.headless) {
        // Headless frames have the size the screen was given (tests set phone sizes).
        w.width = Screen::width();
        w.height = Screen::height();
    }
    Window::Open(w);
    SetDrawThread(_options.drawThread);
    // Canvases install the interface hit test themselves when they wake.
}

Renderer::~Renderer() {
    detail::UseRenderWorker(false);
    if (detail::ScreenTarget() == _frame.get()) detail::SetScreenTarget(nullptr);
    detail::SharedBatcher().Flush();
    _frame.reset();
    // The window stays open for the next engine boot (tests boot many times);
    // RunGame closes it when the game ends.
}

Renderer* Renderer::instance() {
    return Engine::GetModule<Renderer>();
}

bool Renderer::ok() const {
    return detail::HasDevice();
}

void Renderer::SetDrawThread(DrawThread where) {
    _options.drawThread = where;
    detail::UseRenderWorker(where == DrawThread::Worker ||
                            (where == DrawThread::Automatic && !Window::headless()));
}

void Renderer::SetPartialRedraw(bool on) {
    _options.partialRedraw = on;
    _damage->Forget();
}

RenderWorkerTotals Renderer::workerTotals() const {
    const detail::RenderWorkerStats s = detail::RenderWorkerStatistics();
    return {s.jobs, s.waits, s.seconds, s.longest};
}

double Renderer::firstFrameTime() const {
    if (_firstFrame >= 0 || Window::headless()) return _firstFrame;
    return detail::FirstShownTime();
}

void Renderer::BeginFrame() {
    Window::ProcessPlatformEvents();
}

size_t Renderer::ReleaseUnusedDeviceCopies(uint64_t frames) {
    return detail::ReleaseUnusedGpuTextures(frames);
}

bool Renderer::RenderFrame() {
    detail::LayoutCanvases();
    if (!detail::HasDevice()) return false;
    detail::StepGpuUseClock();
    const int w = Screen::width(), h = Screen::height();
    if (!_frame || _frame->width() != w || _frame->height() != h) {
        _frame = RenderTexture::Create(w, h);
        _frame->SetName("Frame");
    }
    detail::SetScreenTarget(_frame.get());
    detail::RenderCounters& counters = detail::Counters();
    counters = {};
    SDL_Texture* handle = detail::Bind(*_frame);
    if (!handle) return false;
    // The frame starts black unless the first camera drawing on it clears it anyway.
    const std::vector<Camera*> all = Camera::allCameras();
    const Camera* first = nullptr;
    for (const Camera* cam : all)
        if (!cam->targetTexture()) {
            first = cam;
            break;
        }
    detail::BeginRecording();
    detail::SetTarget(handle);
    if (!first || first->clearFlags() != CameraClearFlags::SolidColor)
        detail::ClearTarget(SDL_Color{0, 0, 0, 255});
    int cameras = 0;
    for (Camera* cam : all)
        if (detail::RenderCamera(*cam, _frame.get())) ++cameras;
    detail::RenderOverlay(*_frame);
    detail::SetTarget(handle);
    detail::EndRecording();
    _stats.drawCalls = counters.drawCalls;
    _stats.triangles = counters.triangles;
    _stats.uploads = counters.uploads;
    _stats.cameras = cameras;
    _stats.atlasBytes = detail::AtlasBytes();

    // Equal commands over equal device pixels draw the frame already there.
    const std::vector<unsigned char>& commands = detail::RecordedCommands();
    const uint64_t serial = detail::ContentSerial();
    const bool settling = _settle;
    _settle = false;
    if (!settling && !_options.drawEveryFrame && _haveLast && serial == _lastSerial &&
        detail::DeviceGeneration() == _lastDevice && commands == _lastCommands) {
        detail::AtlasReleaseRetired();
        RunPostRenderHooks(all);
        return false;
    }
    _lastCommands = commands;
    // Which parts of the screen differ from the frame the frame texture
    // holds; the rest of it stays.
    const detail::Damage damage = _damage->Compare(commands, handle, w, h, &detail::TextureVersion,
                                                   &detail::TextureChangesSince);
    const bool whole = damage.full || settling || _options.drawEveryFrame ||
                       !_options.partialRedraw || !_haveLast ||
                       detail::DeviceGeneration() != _lastDevice ||
                       detail::TextureVersion(handle) != _frameVersion;
    if (!whole && damage.rects.empty() && !damage.offscreenTargets) {
        // Other commands, the same pixels (a change out of sight).
        detail::AtlasReleaseRetired();
        _lastSerial = serial;
        RunPostRenderHooks(all);
        return false;
    }
    detail::PartialReplay parts;
    if (!whole) {
        parts.screen = handle;
        parts.rects = damage.rects;
        if (!detail::CustomBlendSupported() || parts.rects.size() <= 1) {
            _shownParts = parts.rects;
        } else {
            // OpenGL: one pass within the rectangles' bounding box (each
            // pass sends every batch again; the rasteriser skips the rest).
            SDL_Rect all = parts.rects.front();
            for (const SDL_Rect& r : parts.rects) SDL_UnionRect(&all, &r, &all);
            parts.rects.assign(1, all);
            _shownParts = parts.rects;
        }
    }
    _showWhole = whole;
    _stats.partial = !whole;
    _stats.redrawnPixels = whole ? w * h : damage.area();
    _stats.redrawnRects = whole ? 1 : static_cast<int>(parts.rects.size());
    if (!whole) ++_totals.partial;
    _totals.redrawnScreens +=
        static_cast<double>(_stats.redrawnPixels) / (static_cast<double>(w) * h);
    // Drawn at the end of the tick (on the render worker, with the software
    // renderer), or as soon as someone needs the device.
    detail::QueueReplay(Window::headless() ? handle : nullptr, whole ? nullptr : &parts);
    // Atlas pages that grew or emptied while recording go once the queued frame is drawn.
    detail::AtlasReleaseRetired();
    // Replaying changes nothing outside the frame; what the post-render
    // hooks draw does, and must make the next frame differ.
    _lastSerial = detail::ContentSerial();
    RunPostRenderHooks(all);
    _lastDevice = detail::DeviceGeneration();
    _frameVersion = detail::TextureVersion(handle);
    _haveLast = true;
    ++_totals.drawn;
    if (!settling)
        for (const Camera* cam : all)
            if (cam->targetTexture()) _settle = true;
    if (_firstFrame < 0 && Window::headless()) _firstFrame = SteadyClockSeconds();
    return true;
}

void Renderer::RunPostRenderHooks(const std::vector<Camera*>& cameras) {
    // The signs the idle check keeps are taken before the hooks run: the
    // renderer's own uploads are no change, but paint the hooks stamp into
    // a shown picture is, and the next tick builds the frame that shows it.
    _beforeHooks = CurrentSigns(false);
    detail::RunPostRenderHooks(cameras);
}

void Renderer::Present(const std::vector<SDL_Rect>* parts) {
    if (!detail::HasDevice() || !_frame || Window::headless()) return;
    SDL_Texture* handle = detail::Bind(*_frame);
    if (!handle) return;
    detail::QueueShow(handle, parts);
    ++_totals.shown;
}

void Renderer::EndFrame() {
    if (Window::headless() && !_options.drawEveryFrame && !_framesAsInAWindow) {
        // Nobody sees a headless frame until it is read: only the layout,
        // which hit tests use, and the cameras' post-render work go on.
        detail::LayoutCanvases();
        if (detail::Device()) detail::RunPostRenderHooks(Camera::allCameras());
        ++_totals.skipped;
        return;
    }
    const bool exposed = Window::ConsumeExposed();
    // An idle screen's frame is built on one tick in four, and at once on a
    // tick with a sign of change (IdleFrameCheck.h).
    if (!_options.drawEveryFrame && !_idle.ShouldBuild(CurrentSigns(exposed))) {
        detail::LayoutCanvases();
        RunPostRenderHooks(Camera::allCameras());
        ++_totals.skipped;
        _idle.Skipped(_beforeHooks);
        return;
    }
    const bool drew = RenderFrame();
    _idle.Built(drew, _beforeHooks);
    // Pictures nothing has drawn for a while give their device memory back
    // (letting go changes no sign the idle check reads).
    if (++_builtFrames % ReleaseCheckFrames == 0) ReleaseUnusedDeviceCopies(UnusedFrames);
    if (!drew) ++_totals.skipped;
    if (drew || exposed || !_shownOnce) {
        // Only the changed parts when the window shows the frame before.
        const bool parts = drew && !_showWhole && !exposed && _shownOnce && !_shownParts.empty();
        Present(parts ? &_shownParts : nullptr);
        _shownOnce = true;
    }
    // The frame is drawn and shown while the next tick runs.
    detail::SubmitQueued();
}

std::shared_ptr<Texture2D> Renderer::CaptureFrame() {
    if (!ok()) return nullptr;
    RenderFrame();
    if (_settle) RenderFrame();
    if (!_frame) return nullptr;
    auto pixels = Texture2D::Create(1, 1);
    if (!pixels->ReadPixels(*_frame)) return nullptr;
    pixels->SetName("Screenshot");
    return pixels;
}

std::shared_ptr<Texture2D> Renderer::LastDrawnFrame() {
    if (!ok() || !_haveLast || !_frame) return nullptr;
    auto pixels = Texture2D::Create(1, 1);
    if (!pixels->ReadPixels(*_frame)) return nullptr;
    return pixels;
}

bool Renderer::SaveScreenshotPNG(const std::string& path) {
    std::shared_ptr<Texture2D> pixels = CaptureFrame();
    if (!pixels) {
        Debug::LogError("Screenshot '" + path + "' not saved: no graphics device");
        return false;
    }
    if (!pixels->SavePNG(path)) return false;
    Debug::Log("Screenshot saved: " + path);
    return true;
}

}  // namespace engine
