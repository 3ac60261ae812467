#include "engine/render/detail/RenderDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/PixelStamp.h"
#include "engine/platform/RunStatistics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/RenderCommands.h"
#include "engine/render/detail/RenderWorker.h"
#include "engine/render/detail/ScaledCopies.h"

namespace engine::detail {

namespace {
SDL_Renderer* g_device = nullptr;
uint64_t g_generation = 0;
uint64_t g_contentSerial = 1;
bool g_software = false;  // the device is SDL's software renderer

struct Recorder {
    bool on = false;
    std::vector<unsigned char> bytes;
    std::vector<std::function<void()>> work;
    SDL_Texture* target = nullptr;
    bool clipOn = false;
    SDL_Rect clip{};
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void PutBytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
};
Recorder& Rec() {
    static Recorder r;
    return r;
}

// A frame on its way to the device: a recording to replay, the texture to
// show in the window afterwards, or both. The main thread fills `pending`;
// handing it over moves it into `flight`, which the render worker owns
// while its job runs (the main thread touches it again only after Wait).
struct QueuedFrame {
    bool queued = false;
    bool replay = false;
    std::vector<unsigned char> bytes;
    std::vector<std::function<void()>> work;
    SDL_Texture* readBack = nullptr;  // read a pixel of it after the replay (headless pacing)
    SDL_Texture* show = nullptr;
    bool partial = false;  // the screen's commands only within `rects`
    PartialReplay only;
    std::vector<SDL_Rect> showRects;  // parts of the window to show (empty: all)
};
QueuedFrame g_pending, g_flight;
// Textures given up while a frame that may name them was queued or in flight.
std::vector<SDL_Texture*> g_doomed;
bool g_workerWanted = false;
std::unique_ptr<RenderWorker> g_worker;
double g_workerDelay = 0;
RenderWorkerStats g_pastWorkerStats;  // of workers that were ended
std::atomic<double> g_firstShown{-1};
std::atomic<uint64_t> g_deviceFrames{0};
// True on the thread that is drawing a queued frame (the worker, or the
// main thread drawing one itself): it has the device already.
thread_local bool t_drawing = false;

// Content versions of device textures (TextureVersion).
std::unordered_map<SDL_Texture*, uint64_t>& Versions() {
    static auto* v = new std::unordered_map<SDL_Texture*, uint64_t>;
    return *v;
}
uint64_t g_lastVersion = 0;
// The last few changes of textures changed in part (TouchTextureAreas):
// from which version to which, and where (device pixels, top row first).
struct PartChange {
    uint64_t from, to;
    std::vector<SDL_Rect> areas;
};
constexpr size_t MaxPartChanges = 4;
std::unordered_map<SDL_Texture*, std::vector<PartChange>>& PartChanges() {
    static auto* c = new std::unordered_map<SDL_Texture*, std::vector<PartChange>>;
    return *c;
}
// The screen's rectangles while a frame is redrawn in part (ReplayAreas).
const std::vector<SDL_Rect>* g_replayAreas = nullptr;

// Destroys a texture now: its address gets a new version and its scaled copies go.
// The texel of every uploaded picture of one pixel (a plain colour stretched
// over a panel or the screen), so that the software renderer fills its
// rectangle instead of stretching it. Written only while nothing is drawn.
std::unordered_map<SDL_Texture*, SDL_Color>& SingleTexels() {
    static std::unordered_map<SDL_Texture*, SDL_Color> all;
    return all;
}

void DestroyNow(SDL_Texture* t) {
    TouchTexture(t);
    SingleTexels().erase(t);
    SDL_DestroyTexture(t);
}

void DestroyDoomed() {
    for (SDL_Texture* t : g_doomed)
        if (g_device) DestroyNow(t);
    g_doomed.clear();
}

void Replay(const std::vector<unsigned char>& b, std::vector<std::function<void()>>& work);
void ReplayWithin(const std::vector<unsigned char>& b, std::vector<std::function<void()>>& work,
                  const PartialReplay& only);

void ShowParts(SDL_Texture* frame, const std::vector<SDL_Rect>& rects) {
    // The window's surface keeps what was shown last: copy the changed
    // parts, one to one and without blending, and send only those.
    SDL_SetRenderTarget(g_device, nullptr);
    SDL_RenderSetClipRect(g_device, nullptr);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& r : rects) SDL_RenderCopy(g_device, frame, &r, &r);
    SDL_RenderFlush(g_device);
    SDL_Window* window = SDL_RenderGetWindow(g_device);
    if (!window ||
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0)
        SDL_RenderPresent(g_device);
}

void ShowInWindow(SDL_Texture* frame) {
    SDL_SetRenderTarget(g_device, nullptr);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    // The copy covers the whole window without blending, so nothing is
    // cleared first. Shown one to one, the frame's texels land on the
    // window's pixels: nearest sampling gives the same pixels as filtering
    // with one texel read a pixel instead of four. On OpenGL without a GPU
    // this copy of the whole window is most of a frame's cost.
    int fw = 0, fh = 0, ww = 0, wh = 0;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    const bool oneToOne = SDL_GetTextureScaleMode(frame, &scale) == 0 &&
                          SDL_QueryTexture(frame, nullptr, nullptr, &fw, &fh) == 0 &&
                          SDL_GetRendererOutputSize(g_device, &ww, &wh) == 0 && fw == ww &&
                          fh == wh;
    if (oneToOne) SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    if (!oneToOne && !g_software) {
        // Scaled, the copy might leave a pixel of an edge uncovered.
        SDL_SetRenderDrawColor(g_device, 0, 0, 0, 255);
        SDL_RenderClear(g_device);
    }
    SDL_RenderCopy(g_device, frame, nullptr, nullptr);
    SDL_RenderPresent(g_device);
    if (oneToOne) SDL_SetTextureScaleMode(frame, scale);
    if (g_firstShown.load(std::memory_order_relaxed) < 0)
        g_firstShown.store(SteadyClockSeconds(), std::memory_order_relaxed);
}

void DrawFrame(QueuedFrame& f, bool onWorker) {
    if (!g_device) return;
    t_drawing = true;
    if (f.replay) {
        if (f.partial)
            ReplayWithin(f.bytes, f.work, f.only);
        else
            Replay(f.bytes, f.work);
        if (g_software) SharedScaledCopies().EndFrame();
    }
    if (f.readBack) {
        // Nothing is shown, so nothing paces the drawing as a swap would:
        // wait until the frame is drawn (reading one pixel waits for it),
        // or frames drawn in a loop pile up in the device's queue.
        SDL_SetRenderTarget(g_device, f.readBack);
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(g_device, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    if (f.show && !f.showRects.empty() && g_software)
        ShowParts(f.show, f.showRects);
    else if (f.show)
        ShowInWindow(f.show);
    // SDL queues commands until something needs them drawn: the worker
    // draws them itself rather than leave them to the main thread's next call.
    if (onWorker) SDL_RenderFlush(g_device);
    f.work.clear();  // what the work holds is let go where it ran
    g_deviceFrames.fetch_add(1, std::memory_order_relaxed);
    t_drawing = false;
}

void SendSoftwareGeometry(SDL_Texture* texture, const SDL_Vertex* v, const int* idx, int ni);

void SendGeometry(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* v, int nv,
                  const int* idx, int ni) {
    const int rc = texture ? SDL_SetTextureBlendMode(texture, blend)
                           : SDL_SetRenderDrawBlendMode(g_device, blend);
    if (rc != 0) {
        // A blend mode the renderer cannot do (composed modes on the software
        // renderer): the draw is left out; SDL would draw it wrongly or crash.
        static bool reported = false;
        if (!reported)
            Debug::LogError(
                std::string("Draws with a blend mode this renderer lacks are skipped: ") +
                SDL_GetError());
        reported = true;
        return;
    }
    if (texture && !CustomBlendSupported()) {
        SendSoftwareGeometry(texture, v, idx, ni);
        return;
    }
    SDL_RenderGeometry(g_device, texture, v, nv, idx, ni);
}

void SendClear(SDL_Color c) {
    SDL_SetRenderDrawBlendMode(g_device, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(g_device, c.r, c.g, c.b, c.a);
    SDL_RenderClear(g_device);
}

std::unordered_set<GpuTexture*>& Registry() {
    static std::unordered_set<GpuTexture*> all;
    return all;
}

SDL_ScaleMode ScaleOf(const Texture& t) {
    return t.filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}
}  // namespace

GpuTexture::GpuTexture() {
    Registry().insert(this);
}

GpuTexture::~GpuTexture() {
    Release();
    Registry().erase(this);
}

void GpuTexture::Release() {
    const bool live = g_device && device == g_generation;
    if (slot.page >= 0) {
        if (live) AtlasRelease(slot);  // a page's pixels stay; only the handle was borrowed
        slot = {};
    } else if (handle && live) {
        DestroyTexture(handle);
    }
    handle = nullptr;
    dirty = true;
    dirtyPartial = false;
}

bool HasDevice() {
    return g_device != nullptr;
}

SDL_Renderer* Device() {
    WaitForDevice();
    return g_device;
}

void WaitForDevice() {
    if (t_drawing) return;
    if (g_pending.queued) SubmitQueued();
    if (g_worker) g_worker->Wait();
    if (!g_doomed.empty()) DestroyDoomed();
}

void DestroyTexture(SDL_Texture* texture) {
    if (!texture) return;
    if (!t_drawing && (g_pending.queued || (g_worker && g_worker->busy()))) {
        g_doomed.push_back(texture);
        return;
    }
    DestroyNow(texture);
}

uint64_t TextureVersion(SDL_Texture* texture) {
    const auto& all = Versions();
    const auto it = all.find(texture);
    return it == all.end() ? 0 : it->second;
}

void TouchTexture(SDL_Texture* texture) {
    if (!texture) return;
    Versions()[texture] = ++g_lastVersion;
    PartChanges().erase(texture);
    SharedScaledCopies().Forget(texture);
}

void TouchTextureAreas(SDL_Texture* texture, const std::vector<SDL_Rect>& areas) {
    if (!texture) return;
    uint64_t& version = Versions()[texture];
    const uint64_t from = version;
    version = ++g_lastVersion;
    if (from != 0) {
        std::vector<PartChange>& list = PartChanges()[texture];
        list.push_back({from, version, areas});
        if (list.size() > MaxPartChanges) list.erase(list.begin());
    }
    SharedScaledCopies().Forget(texture);
}

bool TextureChangesSince(SDL_Texture* texture, uint64_t since, std::vector<SDL_Rect>& out) {
    out.clear();
    uint64_t at = TextureVersion(texture);
    if (at == since) return true;
    const auto it = PartChanges().find(texture);
    if (it == PartChanges().end()) return false;
    // Back from the newest change, each one starting where the one before it ended.
    for (auto c = it->second.rbegin(); c != it->second.rend(); ++c) {
        if (c->to != at) return false;
        out.insert(out.end(), c->areas.begin(), c->areas.end());
        at = c->from;
        if (at == since) return true;
    }
    return false;
}

void QueueReplay(SDL_Texture* readBack, const PartialReplay* only) {
    if (g_pending.queued) WaitForDevice();  // the frame before goes first
    Recorder& r = Rec();
    g_pending.bytes.swap(r.bytes);
    g_pending.work.swap(r.work);
    r.bytes.clear();
    r.work.clear();
    g_pending.replay = true;
    g_pending.readBack = readBack;
    g_pending.partial = only != nullptr;
    if (only) g_pending.only = *only;
    g_pending.queued = true;
}

void QueueShow(SDL_Texture* frame, const std::vector<SDL_Rect>* rects) {
    if (!frame) return;
    g_pending.show = frame;
    if (rects)
        g_pending.showRects = *rects;
    else
        g_pending.showRects.clear();
    g_pending.queued = true;
}

void SubmitQueued() {
    if (t_drawing || !g_pending.queued) return;
    if (g_worker) g_worker->Wait();  // one frame in flight at most
    std::swap(g_flight, g_pending);
    g_pending.queued = g_pending.replay = g_pending.partial = false;
    g_pending.bytes.clear();
    g_pending.work.clear();
    g_pending.showRects.clear();
    g_pending.readBack = g_pending.show = nullptr;
    g_flight.queued = false;
    if (g_workerWanted && g_software && g_device) {
        if (!g_worker) {
            g_worker = std::make_unique<RenderWorker>();
            g_worker->SetStartDelay(g_workerDelay);
        }
        g_worker->Post([] { DrawFrame(g_flight, true); });
        return;
    }
    DrawFrame(g_flight, false);
    if (!g_doomed.empty()) DestroyDoomed();
}

void UseRenderWorker(bool on) {
    g_workerWanted = on;
    if (on || !g_worker) return;
    WaitForDevice();
    const RenderWorkerStats s = g_worker->stats();
    g_pastWorkerStats.jobs += s.jobs;
    g_pastWorkerStats.waits += s.waits;
    g_pastWorkerStats.seconds += s.seconds;
    g_pastWorkerStats.longest = std::max(g_pastWorkerStats.longest, s.longest);
    g_worker.reset();
}

bool RenderWorkerWanted() {
    return g_workerWanted;
}

bool RenderWorkerBusy() {
    return g_worker && g_worker->busy();
}

RenderWorkerStats RenderWorkerStatistics() {
    RenderWorkerStats s = g_pastWorkerStats;
    if (g_worker) {
        const RenderWorkerStats& now = g_worker->stats();
        s.jobs += now.jobs;
        s.waits += now.waits;
        s.seconds += now.seconds;
        s.longest = std::max(s.longest, now.longest);
    }
    return s;
}

void SetRenderWorkerStartDelay(double seconds) {
    g_workerDelay = seconds;
    if (g_worker) g_worker->SetStartDelay(seconds);
}

double FirstShownTime() {
    return g_firstShown.load(std::memory_order_relaxed);
}
uint64_t DeviceGeneration() {
    return g_generation;
}
uint64_t DeviceFrames() {
    return g_deviceFrames.load(std::memory_order_relaxed);
}

namespace {
uint64_t g_useClock = 1;
}

void StepGpuUseClock() {
    ++g_useClock;
}

uint64_t GpuUseClock() {
    return g_useClock;
}

size_t ReleaseUnusedGpuTextures(uint64_t frames) {
    if (!g_device) return 0;
    size_t bytes = 0;
    for (GpuTexture* g : Registry()) {
        if (!g->handle || g->target || g->device != g_generation) continue;
        if (g->lastUse + frames >= g_useClock) continue;
        bytes += static_cast<size_t>(g->width) * static_cast<size_t>(g->height) * 4;
        g->Release();
    }
    return bytes;
}

DeviceMemoryUse MeasureDeviceMemory() {
    DeviceMemoryUse use;
    if (!g_device) return use;
    WaitForDevice();
    use.atlasPages = AtlasBytes();
    use.atlasPictures = AtlasUsedBytes();
    for (int i = 0; i < AtlasPageCount(); ++i)
        if (AtlasPage(i)) ++use.atlasPageCount;
    for (const GpuTexture* g : Registry()) {
        if (!g->handle || g->slot.page >= 0 || g->device != g_generation) continue;
        const size_t bytes = static_cast<size_t>(g->width) * static_cast<size_t>(g->height) * 4;
        if (g->target) {
            use.targets += bytes;
            ++use.targetCount;
        } else {
            use.pictures += bytes;
            ++use.pictureCount;
        }
    }
    use.scaledCopies = SharedScaledCopies().bytes();
    return use;
}

void ReleaseAllGpuTextures() {
    WaitForDevice();
    if (g_device) SharedScaledCopies().Clear();
    for (GpuTexture* g : Registry()) g->Release();
    if (g_device) AtlasReset();
    DestroyDoomed();
}

void SetDevice(SDL_Renderer* renderer) {
    if (renderer == g_device) return;
    ReleaseAllGpuTextures();
    SingleTexels().clear();  // the old device's textures went with it
    g_device = renderer;
    ++g_generation;
    SDL_RendererInfo info;
    g_software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                 std::strcmp(info.name, "software") == 0;
    BumpContentSerial();
}

RenderCounters& Counters() {
    static RenderCounters c;
    return c;
}

namespace {
// Uploads bottom-row-first pixels so that the device holds them top row
// first, a band of rows at a time through a small buffer (a video frame
// turned over whole would need a second frame-sized buffer).
void UploadTurnedOver(SDL_Texture* handle, const std::vector<Color32>& pixels, int width,
                      int height) {
    if (width == 1 && height == 1 && !pixels.empty())
        SingleTexels()[handle] = SDL_Color{pixels[0].r, pixels[0].g, pixels[0].b, pixels[0].a};
    constexpr int BandBytes = 256 * 1024;
    const int band = std::clamp(BandBytes / std::max(1, width * 4), 1, std::max(1, height));
    static std::vector<Color32> rows;
    rows.resize(static_cast<size_t>(band) * static_cast<size_t>(width));
    const size_t w = static_cast<size_t>(width);
    for (int top = 0; top < height; top += band) {
        const int n = std::min(band, height - top);
        for (int i = 0; i < n; ++i) {
            const size_t from = static_cast<size_t>(height - 1 - (top + i)) * w;
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(from), w,
                        rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(i) * w));
        }
        const SDL_Rect area{0, top, width, n};
        SDL_UpdateTexture(handle, &area, rows.data(), width * 4);
    }
}
}  // namespace

namespace {
// Uploads the area (bottom-left origin) of bottom-row-first pixels into the
// same place of a device texture that holds its rows top row first: paint
// strokes change a small part of a large picture.
// Returns where it went on the device (empty when outside the picture).
SDL_Rect UploadArea(SDL_Texture* handle, const std::vector<Color32>& pixels, int width, int height,
                    SDL_Rect area) {
    const int x0 = std::clamp(area.x, 0, width), x1 = std::clamp(area.x + area.w, 0, width);
    const int y0 = std::clamp(area.y, 0, height), y1 = std::clamp(area.y + area.h, 0, height);
    if (x0 >= x1 || y0 >= y1) return {};
    if (width == 1 && height == 1 && !pixels.empty())
        SingleTexels()[handle] = SDL_Color{pixels[0].r, pixels[0].g, pixels[0].b, pixels[0].a};
    const int w = x1 - x0, h = y1 - y0;
    static std::vector<Color32> rows;
    rows.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int i = 0; i < h; ++i) {
        // Device row i of the area is the picture's row y1 - 1 - i.
        const size_t from =
            static_cast<size_t>(y1 - 1 - i) * static_cast<size_t>(width) + static_cast<size_t>(x0);
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(from), w,
                    rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(i * w)));
    }
    const SDL_Rect dst{x0, height - y1, w, h};
    SDL_UpdateTexture(handle, &dst, rows.data(), w * 4);
    return dst;
}
}  // namespace

SDL_Texture* Bind(const Texture& texture) {
    if (!g_device) return nullptr;
    GpuTexture& g = texture.gpu();
    g.lastUse = g_useClock;
    if (g.handle && g.device != g_generation) {
        g.handle = nullptr;  // belonged to a device that is gone
        g.dirty = true;
        g.dirtyPartial = false;
    }
    if (const auto* t2 = texture.asTexture2D()) {
        if (g.slot.page >= 0 || (g.handle && (g.width != t2->width() || g.height != t2->height())))
            g.Release();
        if (!g.handle || g.dirty) WaitForDevice();
        if (!g.handle) {
            g.handle = SDL_CreateTexture(g_device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         t2->width(), t2->height());
            if (!g.handle) {
                Debug::LogError(std::string("Texture upload failed for '") + t2->name() +
                                "': " + SDL_GetError());
                return nullptr;
            }
            g.width = t2->width();
            g.height = t2->height();
            g.device = g_generation;
            g.target = false;
            g.dirty = true;
            g.dirtyPartial = false;
            SDL_SetTextureScaleMode(g.handle, ScaleOf(*t2));
        }
        if (g.dirty && g.dirtyPartial) {
            std::vector<SDL_Rect> changed;  // device pixels, top row first
            for (const SDL_Rect& area : g.dirtyAreas) {
                const SDL_Rect sent =
                    UploadArea(g.handle, t2->GetPixels32(), t2->width(), t2->height(), area);
                if (sent.w > 0) changed.push_back(sent);
            }
            g.dirtyAreas.clear();
            TouchTextureAreas(g.handle, changed);  // redrawn where those parts show
            BumpContentSerial();
            g.dirty = g.dirtyPartial = false;
            ++Counters().uploads;
        }
        if (g.dirty) {
            UploadTurnedOver(g.handle, t2->GetPixels32(), t2->width(), t2->height());
            TouchTexture(g.handle);
            t2->ReleaseRemakeablePixels();
            BumpContentSerial();
            g.dirty = false;
            ++Counters().uploads;
        }
        return g.handle;
    }
    // A render target: made on first use and cleared to transparent.
    if (!g.handle || g.width != texture.width() || g.height != texture.height()) {
        if (g.handle) g.Release();
        WaitForDevice();
        g.handle = SDL_CreateTexture(g_device, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                     texture.width(), texture.height());
        if (!g.handle) {
            Debug::LogError(std::string("Render target of ") + std::to_string(texture.width()) +
                            "x" + std::to_string(texture.height()) +
                            " could not be made: " + SDL_GetError());
            return nullptr;
        }
        g.width = texture.width();
        g.height = texture.height();
        g.device = g_generation;
        g.target = true;
        g.dirty = false;
        SDL_SetTextureScaleMode(g.handle, ScaleOf(texture));
        // Straight to the device even while recording: the target exists
        // (and is clear) before any command of the frame reaches it.
        SDL_Texture* previous = SDL_GetRenderTarget(g_device);
        SDL_SetRenderTarget(g_device, g.handle);
        SendClear(SDL_Color{0, 0, 0, 0});
        SDL_SetRenderTarget(g_device, previous);
        TouchTexture(g.handle);
        BumpContentSerial();
    }
    return g.handle;
}

GpuRegion BindRegion(const Texture& texture) {
    GpuRegion r;
    if (!g_device) return r;
    const auto* t2 = texture.asTexture2D();
    GpuTexture& g = texture.gpu();
    g.lastUse = g_useClock;
    if (g.device != g_generation) {
        g.handle = nullptr;  // belonged to a device that is gone
        g.slot = {};
        g.dirty = true;
        g.dirtyPartial = false;
    }
    // SDL's software renderer copies every quad on its own, so sharing a
    // page batches nothing there; a picture keeps a texture of its size
    // instead of a share of pages that stay as large as they ever grew.
    if (t2 && !g_software && AtlasEligible(*t2) && !g.atlasFull) {
        if (g.slot.page >= 0 && (g.slot.rect.w != t2->width() || g.slot.rect.h != t2->height()))
            g.Release();
        if (g.slot.page < 0 && g.handle) g.Release();  // was a texture of its own
        if (g.slot.page < 0) {
            WaitForDevice();
            g.slot = AtlasAllocate(g_device, t2->width(), t2->height());
            g.device = g_generation;
            g.dirty = true;
            g.dirtyPartial = false;
        }
        if (g.slot.page >= 0) {
            g.handle = AtlasPage(g.slot.page);
            g.width = t2->width();
            g.height = t2->height();
            g.target = false;
            if (g.dirty) {
                WaitForDevice();
                if (!AtlasUpload(g.slot, *t2)) return r;
                TouchTexture(g.handle);
                t2->ReleaseRemakeablePixels();
                BumpContentSerial();
                g.dirty = g.dirtyPartial = false;
                ++Counters().uploads;
            }
            const SDL_Point size = AtlasPageSize(g.slot.page);
            const float pw = static_cast<float>(size.x), ph = static_cast<float>(size.y);
            r.handle = g.handle;
            r.u0 = static_cast<float>(g.slot.rect.x) / pw;
            r.v0 = static_cast<float>(g.slot.rect.y) / ph;
            r.du = static_cast<float>(g.slot.rect.w) / pw;
            r.dv = static_cast<float>(g.slot.rect.h) / ph;
            return r;
        }
        g.atlasFull = true;  // the atlas is full: a texture of its own from now on
    }
    r.handle = Bind(texture);
    return r;
}

namespace {
SDL_BlendMode Composed(BlendMode mode);
}

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        default:
            break;
    }
    if (!CustomBlendSupported()) {
        // SDL would refuse the mode and keep drawing with the texture's last one.
        static bool warned[16] = {};
        if (const auto i = static_cast<size_t>(mode); i < 16 && !warned[i]) {
            warned[i] = true;
            Debug::LogWarning("Blend mode " + std::to_string(static_cast<int>(mode)) +
                              " needs composed blend modes, which the software renderer lacks; "
                              "drawn with alpha blending (use the OpenGL renderer)");
        }
        return SDL_BLENDMODE_BLEND;
    }
    return Composed(mode);
}

namespace {
SDL_BlendMode Composed(BlendMode mode) {
    using F = SDL_BlendFactor;
    using O = SDL_BlendOperation;
    switch (mode) {
        case BlendMode::Alpha:
        case BlendMode::Additive:
        case BlendMode::Multiply:
        case BlendMode::Opaque:
            break;  // SDL's own modes: ToSdl returns them before asking here
        case BlendMode::ReverseSubtract: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_SRC_ALPHA, F::SDL_BLENDFACTOR_ONE,
                O::SDL_BLENDOPERATION_REV_SUBTRACT, F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE,
                O::SDL_BLENDOPERATION_REV_SUBTRACT);
            return m;
        }
        case BlendMode::Subtract: {
            static const SDL_BlendMode m =
                SDL_ComposeCustomBlendMode(F::SDL_BLENDFACTOR_SRC_ALPHA, F::SDL_BLENDFACTOR_ONE,
                                           O::SDL_BLENDOPERATION_SUBTRACT, F::SDL_BLENDFACTOR_ZERO,
                                           F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_ADD);
            return m;
        }
        case BlendMode::Premultiplied: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                O::SDL_BLENDOPERATION_ADD, F::SDL_BLENDFACTOR_ONE,
                F::SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, O::SDL_BLENDOPERATION_ADD);
            return m;
        }
        case BlendMode::Min: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_MINIMUM,
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_MINIMUM);
            return m;
        }
        case BlendMode::AlphaMask: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_ZERO, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_ADD,
                F::SDL_BLENDFACTOR_ZERO, F::SDL_BLENDFACTOR_SRC_ALPHA, O::SDL_BLENDOPERATION_ADD);
            return m;
        }
        case BlendMode::Max: {
            static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_MAXIMUM,
                F::SDL_BLENDFACTOR_ONE, F::SDL_BLENDFACTOR_ONE, O::SDL_BLENDOPERATION_MAXIMUM);
            return m;
        }
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

void Batcher::Switch(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == _texture && blend == _blend) return;
    Flush();
    _texture = texture;
    _blend = blend;
}

void Batcher::Add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* vertices,
                  int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Switch(texture, blend);
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    _indices.reserve(_indices.size() + static_cast<size_t>(indexCount));
    for (int i = 0; i < indexCount; ++i) {
        int idx = indices[i];
        if (idx < 0 || idx >= vertexCount) continue;  // a broken mesh draws what is valid
        _indices.push_back(base + idx);
    }
    // Keep whole triangles only.
    _indices.resize(_indices.size() - (_indices.size() % 3));
}

void Batcher::AddQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex quad[4]) {
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Add(texture, blend, quad, 4, idx, 6);
}

void Batcher::Flush() {
    if (_indices.empty() || !g_device) {
        _vertices.clear();
        _indices.clear();
        return;
    }
    const int nv = static_cast<int>(_vertices.size()), ni = static_cast<int>(_indices.size());
    if (Recorder& r = Rec(); r.on) {
        r.Put(Op::Geometry);
        r.Put(_texture);
        r.Put(_blend);
        r.Put(nv);
        r.Put(ni);
        r.PutBytes(_vertices.data(), sizeof(SDL_Vertex) * static_cast<size_t>(nv));
        r.PutBytes(_indices.data(), sizeof(int) * static_cast<size_t>(ni));
    } else {
        WaitForDevice();
        SendGeometry(_texture, _blend, _vertices.data(), nv, _indices.data(), ni);
        TouchTexture(SDL_GetRenderTarget(g_device));
        BumpContentSerial();
    }
    ++Counters().drawCalls;
    Counters().triangles += static_cast<int>(_indices.size() / 3);
    _vertices.clear();
    _indices.clear();
}

void SetTarget(SDL_Texture* target) {
    Recorder& r = Rec();
    if (r.on) {
        r.target = target;
        r.clipOn = false;  // SDL drops the clip rectangle with a new target
        r.Put(Op::Target);
        r.Put(target);
        return;
    }
    WaitForDevice();
    if (g_device) SDL_SetRenderTarget(g_device, target);
}

SDL_Texture* CurrentTarget() {
    if (Rec().on) return Rec().target;
    WaitForDevice();
    return g_device ? SDL_GetRenderTarget(g_device) : nullptr;
}

void SetClip(const SDL_Rect* rect) {
    Recorder& r = Rec();
    if (r.on) {
        r.clipOn = rect != nullptr;
        if (rect) {
            r.clip = *rect;
            r.Put(Op::Clip);
            r.Put(*rect);
        } else {
            r.Put(Op::NoClip);
        }
        return;
    }
    WaitForDevice();
    if (g_device) SDL_RenderSetClipRect(g_device, rect);
}

bool GetClip(SDL_Rect* rect) {
    Recorder& r = Rec();
    if (r.on) {
        if (r.clipOn && rect) *rect = r.clip;
        return r.clipOn;
    }
    WaitForDevice();
    if (!g_device || !SDL_RenderIsClipEnabled(g_device)) return false;
    if (rect) SDL_RenderGetClipRect(g_device, rect);
    return true;
}

void ClearTarget(SDL_Color colour) {
    Recorder& r = Rec();
    if (r.on) {
        r.Put(Op::Clear);
        r.Put(colour);
        return;
    }
    WaitForDevice();
    if (!g_device) return;
    SendClear(colour);
    TouchTexture(SDL_GetRenderTarget(g_device));
    BumpContentSerial();
}

void RunInOrder(std::function<void()> work, uint64_t key, const WorkEffect& effect) {
    SharedBatcher().Flush();
    Recorder& r = Rec();
    if (!r.on) {
        WaitForDevice();
        work();
        if (g_device) TouchTexture(effect.into ? effect.into : SDL_GetRenderTarget(g_device));
        return;
    }
    r.Put(Op::Work);
    r.Put(key);
    r.Put(effect);
    r.work.push_back(std::move(work));
}

const std::vector<SDL_Rect>* ReplayAreas() {
    return g_replayAreas;
}

void BeginRecording() {
    SharedBatcher().Flush();
    Recorder& r = Rec();
    r.bytes.clear();
    r.work.clear();
    r.on = true;
    r.target = nullptr;
    r.clipOn = false;
}

void EndRecording() {
    SharedBatcher().Flush();
    Rec().on = false;
}

bool Recording() {
    return Rec().on;
}

const std::vector<unsigned char>& RecordedCommands() {
    return Rec().bytes;
}

namespace {
void Replay(const std::vector<unsigned char>& b, std::vector<std::function<void()>>& work) {
    size_t nextWork = 0;
    const unsigned char* p = b.data();
    const unsigned char* end = p + b.size();
    while (p < end) {
        switch (Take<Op>(p)) {
            case Op::Target:
                SDL_SetRenderTarget(g_device, Take<SDL_Texture*>(p));
                break;
            case Op::Clip: {
                const SDL_Rect rect = Take<SDL_Rect>(p);
                SDL_RenderSetClipRect(g_device, &rect);
                break;
            }
            case Op::NoClip:
                SDL_RenderSetClipRect(g_device, nullptr);
                break;
            case Op::Clear:
                SendClear(Take<SDL_Color>(p));
                break;
            case Op::Geometry: {
                static std::vector<SDL_Vertex> v;
                static std::vector<int> idx;
                const auto [texture, blend] = TakeGeometry(p, v, idx);
                SendGeometry(texture, blend, v.data(), static_cast<int>(v.size()), idx.data(),
                             static_cast<int>(idx.size()));
                break;
            }
            case Op::Work:
                Take<uint64_t>(p);
                Take<WorkEffect>(p);
                if (nextWork < work.size()) work[nextWork++]();
                break;
        }
    }
}

bool Within(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// Draws the commands in their order: those for other targets whole, those
// for the screen once for each rectangle, cut to it (the rectangles do not
// overlap, so each screen pixel sees the commands over it in their order).
// A clear of the screen fills the rectangles (a clear ignores the clip).
// The screen keeps its pixels outside the rectangles.
void ReplayWithin(const std::vector<unsigned char>& b, std::vector<std::function<void()>>& work,
                  const PartialReplay& only) {
    static std::vector<SDL_Vertex> v;
    static std::vector<int> idx;
    const unsigned char* end = b.data() + b.size();
    // Targets that only work drawing into the screen reads (the layers of
    // masked drawing): only their part within the rectangles is read, so
    // only that part is drawn.
    static std::vector<SDL_Texture*> scratch;
    scratch.clear();
    for (const unsigned char* p = b.data(); p < end;) {
        switch (Take<Op>(p)) {
            case Op::Target:
                p += sizeof(SDL_Texture*);
                break;
            case Op::Clip:
                p += sizeof(SDL_Rect);
                break;
            case Op::NoClip:
                break;
            case Op::Clear:
                p += sizeof(SDL_Color);
                break;
            case Op::Geometry: {
                p += sizeof(SDL_Texture*) + sizeof(SDL_BlendMode);
                const int nv = Take<int>(p), ni = Take<int>(p);
                p += sizeof(SDL_Vertex) * static_cast<size_t>(nv) +
                     sizeof(int) * static_cast<size_t>(ni);
                break;
            }
            case Op::Work: {
                p += sizeof(uint64_t);
                const auto effect = Take<WorkEffect>(p);
                if (effect.into == only.screen)
                    for (SDL_Texture* t : effect.reads)
                        if (t) scratch.push_back(t);
                break;
            }
        }
    }
    SDL_Rect box = only.rects.empty() ? SDL_Rect{0, 0, 0, 0} : only.rects.front();
    for (const SDL_Rect& r : only.rects) SDL_UnionRect(&box, &r, &box);
    size_t nextWork = 0;
    SDL_Texture* target = nullptr;
    bool inScratch = false;
    bool clipOn = false;
    SDL_Rect clip{};
    auto setClip = [&] {
        if (inScratch) {
            SDL_Rect cut = box;
            if (clipOn && !Within(clip, box, cut)) cut = SDL_Rect{0, 0, 0, 0};
            SDL_RenderSetClipRect(g_device, &cut);
        } else if (clipOn) {
            SDL_RenderSetClipRect(g_device, &clip);
        } else {
            SDL_RenderSetClipRect(g_device, nullptr);
        }
    };
    for (const unsigned char* p = b.data(); p < end;) {
        const bool screen = target == only.screen;
        switch (Take<Op>(p)) {
            case Op::Target:
                target = Take<SDL_Texture*>(p);
                clipOn = false;
                inScratch = std::find(scratch.begin(), scratch.end(), target) != scratch.end();
                SDL_SetRenderTarget(g_device, target);
                if (inScratch) setClip();
                break;
            case Op::Clip:
                clip = Take<SDL_Rect>(p);
                clipOn = true;
                if (!screen) setClip();
                break;
            case Op::NoClip:
                clipOn = false;
                if (!screen) setClip();
                break;
            case Op::Clear: {
                const auto colour = Take<SDL_Color>(p);
                if (inScratch) {
                    SDL_SetRenderDrawBlendMode(g_device, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(g_device, colour.r, colour.g, colour.b, colour.a);
                    SDL_RenderSetClipRect(g_device, &box);
                    SDL_RenderFillRect(g_device, &box);
                    setClip();
                    break;
                }
                if (!screen) {
                    SendClear(colour);
                    break;
                }
                SDL_SetRenderDrawBlendMode(g_device, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(g_device, colour.r, colour.g, colour.b, colour.a);
                for (const SDL_Rect& area : only.rects) {
                    SDL_RenderSetClipRect(g_device, &area);
                    SDL_RenderFillRect(g_device, &area);
                }
                setClip();
                break;
            }
            case Op::Geometry: {
                const auto [texture, blend] = TakeGeometry(p, v, idx);
                const int nv = static_cast<int>(v.size()), ni = static_cast<int>(idx.size());
                if (!screen) {
                    SendGeometry(texture, blend, v.data(), nv, idx.data(), ni);
                    break;
                }
                for (const SDL_Rect& area : only.rects) {
                    SDL_Rect cut = area;
                    if (clipOn && !Within(clip, area, cut)) continue;
                    SDL_RenderSetClipRect(g_device, &cut);
                    SendGeometry(texture, blend, v.data(), nv, idx.data(), ni);
                }
                setClip();
                break;
            }
            case Op::Work: {
                Take<uint64_t>(p);
                const auto effect = Take<WorkEffect>(p);
                if (nextWork < work.size()) {
                    // Work drawing into the screen keeps to the rectangles.
                    if (effect.into == only.screen) g_replayAreas = &only.rects;
                    work[nextWork++]();
                    g_replayAreas = nullptr;
                    SDL_SetRenderTarget(g_device, target);
                    if (target != only.screen) setClip();
                }
                break;
            }
        }
    }
    SDL_RenderSetClipRect(g_device, nullptr);
}
}  // namespace

// SDL's software renderer draws textured geometry wrongly in two ways. Two
// triangles that make an axis-aligned rectangle are copied as one rectangle,
// and the source rectangle it works out is wrong when v runs against y (our
// bottom-up textures) or the quad is turned a quarter: it reads outside the
// texture, giving garbled pictures cut along the diagonal, and a crash when
// the queue is drawn once the texture is big enough to have memory pages of
// its own (the 1280x720 splash video). Its triangle blitter also strays past
// the texture's edges on large triangles. So for the software renderer
// textured geometry goes another way: axis-aligned quads are copied with
// SDL_RenderCopy (the scaled blitter, exact at the edges; SDL_RenderCopyExF
// where the quad is flipped), and other triangles are cut into small pieces whose texture
// coordinates keep half a texel from the edge.
namespace {
bool Same(float a, float b) {
    return std::fabs(a - b) <= 1e-3f;
}
bool SameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The part of the current target drawing reaches: the target cut by the
// clip rectangle. False when it cannot be told.
bool DrawableArea(SDL_Rect& out) {
    int tw = 0, th = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(g_device)) {
        if (SDL_QueryTexture(target, nullptr, nullptr, &tw, &th) != 0) return false;
    } else if (SDL_GetRendererOutputSize(g_device, &tw, &th) != 0) {
        return false;
    }
    out = SDL_Rect{0, 0, tw, th};
    if (SDL_RenderIsClipEnabled(g_device) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(g_device, &clip);
        if (SDL_IntersectRect(&out, &clip, &out) != SDL_TRUE) out = SDL_Rect{0, 0, 0, 0};
    }
    return true;
}

// Cuts the destination rectangle d to the current target and the source
// rectangle s in proportion; false when nothing of d is inside.
bool CutToTarget(SDL_Rect& d, SDL_Rect& s) {
    int tw = 0, th = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(g_device)) {
        if (SDL_QueryTexture(target, nullptr, nullptr, &tw, &th) != 0) return true;
    } else if (SDL_GetRendererOutputSize(g_device, &tw, &th) != 0) {
        return true;
    }
    const int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
    const int x1 = std::min(d.x + d.w, tw), y1 = std::min(d.y + d.h, th);
    if (x1 <= x0 || y1 <= y0) return false;
    if (x0 == d.x && y0 == d.y && x1 == d.x + d.w && y1 == d.y + d.h) return true;
    const double kx = static_cast<double>(s.w) / d.w, ky = static_cast<double>(s.h) / d.h;
    const int sx0 = s.x + static_cast<int>(std::lround((x0 - d.x) * kx));
    const int sx1 = s.x + static_cast<int>(std::lround((x1 - d.x) * kx));
    const int sy0 = s.y + static_cast<int>(std::lround((y0 - d.y) * ky));
    const int sy1 = s.y + static_cast<int>(std::lround((y1 - d.y) * ky));
    s = SDL_Rect{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    d = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Copies the quad a-b-c-d when its sides lie along the axes and its texture
// coordinates follow them (u along x, v along y); false when it is any other shape.
bool CopyQuad(SDL_Texture* texture, const SDL_Vertex* q[4]) {
    for (int i = 1; i < 4; ++i)
        if (!SameColour(q[i]->color, q[0]->color)) return false;
    float x0 = q[0]->position.x, x1 = x0, y0 = q[0]->position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q[i]->position.x);
        x1 = std::max(x1, q[i]->position.x);
        y0 = std::min(y0, q[i]->position.y);
        y1 = std::max(y1, q[i]->position.y);
    }
    if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) return false;
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    bool corners[4] = {};
    for (int i = 0; i < 4; ++i) {
        const bool left = Same(q[i]->position.x, x0), right = Same(q[i]->position.x, x1);
        const bool top = Same(q[i]->position.y, y0), bottom = Same(q[i]->position.y, y1);
        if (!(left || right) || !(top || bottom)) return false;
        corners[(left ? 0 : 1) + (top ? 0 : 2)] = true;
    }
    if (!(corners[0] && corners[1] && corners[2] && corners[3])) return false;
    bool haveL = false, haveR = false, haveT = false, haveB = false;
    for (int i = 0; i < 4; ++i) {
        const float u = q[i]->tex_coord.x, v = q[i]->tex_coord.y;
        auto agree = [](bool& have, float& slot, float value) {
            if (have) return Same(slot, value);
            have = true;
            slot = value;
            return true;
        };
        const bool left = Same(q[i]->position.x, x0), top = Same(q[i]->position.y, y0);
        if (!agree(left ? haveL : haveR, left ? uLeft : uRight, u)) return false;
        if (!agree(top ? haveT : haveB, top ? vTop : vBottom, v)) return false;
    }
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)
        return false;
    auto texel = [](float t, int size) {
        return std::clamp(static_cast<int>(std::lround(t * static_cast<float>(size))), 0, size);
    };
    const int sx0 = texel(std::min(uLeft, uRight), tw), sx1 = texel(std::max(uLeft, uRight), tw);
    const int sy0 = texel(std::min(vTop, vBottom), th), sy1 = texel(std::max(vTop, vBottom), th);
    SDL_Rect src{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    if (src.x + src.w > tw || src.y + src.h > th) return false;  // a sliver at the far edge
    const int flip =
        (uLeft > uRight ? SDL_FLIP_HORIZONTAL : 0) | (vTop > vBottom ? SDL_FLIP_VERTICAL : 0);
    const SDL_Color c = q[0]->color;
    if (flip == 0) {
        SDL_Rect d{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
        d.w = static_cast<int>(std::lround(x1)) - d.x;
        d.h = static_cast<int>(std::lround(y1)) - d.y;
        if (d.w <= 0 || d.h <= 0) return true;
        SDL_Rect area{0, 0, 0, 0}, seen;
        const bool known = DrawableArea(area);
        if (known && SDL_IntersectRect(&d, &area, &seen) != SDL_TRUE) return true;  // out of sight
        const bool scaled = src.w != d.w || src.h != d.h;
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(texture, &mode);
        const bool whole = !known || (seen.w == d.w && seen.h == d.h);
        if (scaled && tw == 1 && th == 1) {
            // One texel stretched is a plain colour: filled, cut exactly,
            // without the stretched picture SDL would make for each copy
            // (or a copy at drawn size kept for it: a screenful for a fade).
            const auto texel = SingleTexels().find(texture);
            if (texel != SingleTexels().end()) {
                SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(texture, &blend);
                auto mod = [](Uint8 a, Uint8 b) {
                    return static_cast<Uint8>((static_cast<unsigned>(a) * b + 127) / 255);
                };
                const SDL_Color t = texel->second;
                SDL_SetRenderDrawBlendMode(g_device, blend);
                SDL_SetRenderDrawColor(g_device, mod(t.r, c.r), mod(t.g, c.g), mod(t.b, c.b),
                                       mod(t.a, c.a));
                SDL_RenderFillRect(g_device, known ? &seen : &d);
                return true;
            }
        }
        if (scaled) {
            // Drawn from the picture at its drawn size, tinted already, copied
            // one to one (ScaledCopies.h): that cuts exactly where a clip or
            // the target's edge cuts it (and a nearest-sampled copy, which SDL
            // blends another way when scaling, matches), and it blends several
            // times faster than SDL's own scaled, tinted copy. A whole picture
            // is left to SDL when it is large or its copy does not fit beside
            // the ones this frame drew.
            const bool mustCopy = !whole || mode == SDL_ScaleModeNearest;
            const ScaledCopies::Sized sized =
                mustCopy || d.w * d.h <= ScaledCopies::WholeCopyMaxPixels
                    ? SharedScaledCopies().Get(g_device, texture, src, d.w, d.h, c, !mustCopy)
                    : ScaledCopies::Sized{};
            if (sized.texture) {
                SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
                SDL_GetTextureBlendMode(texture, &blend);
                DrawSized(g_device, sized, blend, c.a, d);
                return true;
            }
        }
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        // The plain copy blits straight into the target. A scaled copy
        // reaching past the target's edges goes through temporary pictures
        // of the rectangle's size, so the rectangle is cut to the target first.
        if (CutToTarget(d, src)) SDL_RenderCopy(g_device, texture, &src, &d);
    } else {
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderCopyExF(g_device, texture, &src, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
    // The copy keeps the modulation it was queued with; geometry uses vertex colours.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

// Pieces of at most this many pixels a side keep the blitter's sampling error
// well under half a texel.
constexpr float kPieceSize = 64.0f;

SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float wb, float wc) {
    const float wa = 1.0f - wb - wc;
    auto mix8 = [&](Uint8 x, Uint8 y, Uint8 z) {
        return static_cast<Uint8>(
            std::clamp(std::lround(wa * static_cast<float>(x) + wb * static_cast<float>(y) +
                                   wc * static_cast<float>(z)),
                       0L, 255L));
    };
    SDL_Vertex m;
    m.position = {wa * a.position.x + wb * b.position.x + wc * c.position.x,
                  wa * a.position.y + wb * b.position.y + wc * c.position.y};
    m.tex_coord = {wa * a.tex_coord.x + wb * b.tex_coord.x + wc * c.tex_coord.x,
                   wa * a.tex_coord.y + wb * b.tex_coord.y + wc * c.tex_coord.y};
    m.color = {mix8(a.color.r, b.color.r, c.color.r), mix8(a.color.g, b.color.g, c.color.g),
               mix8(a.color.b, b.color.b, c.color.b), mix8(a.color.a, b.color.a, c.color.a)};
    return m;
}

// Cuts triangle a-b-c into n*n similar pieces, texture coordinates kept
// half a texel inside the texture.
void AddPieces(std::vector<SDL_Vertex>& out, const SDL_Vertex& a, const SDL_Vertex& b,
               const SDL_Vertex& c, float inU, float inV) {
    auto side = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return std::hypot(p.position.x - q.position.x, p.position.y - q.position.y);
    };
    const float longest = std::max({side(a, b), side(b, c), side(c, a)});
    const int n = std::clamp(static_cast<int>(std::ceil(longest / kPieceSize)), 1, 64);
    const float step = 1.0f / static_cast<float>(n);
    auto at = [&](int i, int j) {
        SDL_Vertex m = Mix(a, b, c, static_cast<float>(i) * step, static_cast<float>(j) * step);
        m.tex_coord.x = std::clamp(m.tex_coord.x, inU, 1.0f - inU);
        m.tex_coord.y = std::clamp(m.tex_coord.y, inV, 1.0f - inV);
        return m;
    };
    // All pieces pointing one way, then all pointing the other: two pieces in a
    // row never make a rectangle, which SDL would copy as one with the texture
    // coordinates of an unturned quad.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i + j < n; ++i) {
            out.push_back(at(i, j));
            out.push_back(at(i + 1, j));
            out.push_back(at(i, j + 1));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i + j + 1 < n; ++i) {
            out.push_back(at(i + 1, j));
            out.push_back(at(i + 1, j + 1));
            out.push_back(at(i, j + 1));
        }
}

void SendSoftwareGeometry(SDL_Texture* texture, const SDL_Vertex* v, const int* idx, int ni) {
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float inU = 0.5f / static_cast<float>(std::max(tw, 1));
    const float inV = 0.5f / static_cast<float>(std::max(th, 1));
    static std::vector<SDL_Vertex> pieces;
    pieces.clear();
    auto flush = [&] {
        if (pieces.empty()) return;
        SDL_RenderGeometry(g_device, texture, pieces.data(), static_cast<int>(pieces.size()),
                           nullptr, 0);
        pieces.clear();
    };
    // Triangles wholly outside the target or its clip are left out (a
    // partly redrawn frame draws each one once for every rectangle).
    SDL_Rect area{0, 0, 0, 0};
    const bool known = DrawableArea(area);
    auto outOfSight = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        if (!known) return false;
        const float x0 = std::min({a.position.x, b.position.x, c.position.x});
        const float x1 = std::max({a.position.x, b.position.x, c.position.x});
        const float y0 = std::min({a.position.y, b.position.y, c.position.y});
        const float y1 = std::max({a.position.y, b.position.y, c.position.y});
        return x1 < static_cast<float>(area.x) - 1 || y1 < static_cast<float>(area.y) - 1 ||
               x0 > static_cast<float>(area.x + area.w) + 1 ||
               y0 > static_cast<float>(area.y + area.h) + 1;
    };
    for (int t = 0; t + 2 < ni; t += 3) {
        // Two triangles sharing a diagonal (a b c, a c d) make a quad.
        if (t + 5 < ni && idx[t + 3] == idx[t] && idx[t + 4] == idx[t + 2]) {
            const SDL_Vertex* q[4] = {&v[idx[t]], &v[idx[t + 1]], &v[idx[t + 2]], &v[idx[t + 5]]};
            flush();  // what came before is drawn first
            if (CopyQuad(texture, q)) {
                t += 3;
                continue;
            }
        }
        if (outOfSight(v[idx[t]], v[idx[t + 1]], v[idx[t + 2]])) continue;
        AddPieces(pieces, v[idx[t]], v[idx[t + 1]], v[idx[t + 2]], inU, inV);
        flush();  // a call for each triangle: pieces of two never pair up
    }
    flush();
}
}  // namespace

uint64_t ContentSerial() {
    return g_contentSerial;
}
void BumpContentSerial() {
    ++g_contentSerial;
    PixelStamp::Advance();  // the idle check's sign of pixels changed outside the frame
}

bool CustomBlendSupported() {
    return g_device && !g_software;
}

Batcher& SharedBatcher() {
    static Batcher b;
    return b;
}

float PixelScale(const Affine2D& m) {
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

}  // namespace engine::detail
