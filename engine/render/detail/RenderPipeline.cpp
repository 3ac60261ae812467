#include "engine/render/detail/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/RenderDraw.h"
#include "engine/render/detail/RenderQueue.h"
#include "engine/render/detail/RenderUi.h"

namespace engine::detail {

namespace {
const RenderTexture* g_screenTarget = nullptr;

struct Item {
    int layer;
    int order;
    float depth;
    uint64_t seq;
    IWorldDrawable* d;
};

// Scratch targets of masked drawing, one pair per target size: the
// coverage of the masks in view and the layer the masked renderers draw
// into before it is cut and composed. Never resized while a frame is
// recorded (the frame's commands name their device textures).
struct MaskScratch {
    int width = 0, height = 0;
    std::shared_ptr<RenderTexture> coverage, layer;
    bool coverageReady = false;  // coverage holds the masks of the current camera pass
    uint64_t lastUse = 0;
    uint64_t lastFrame = 0;  // GpuUseClock when last used
};
std::vector<MaskScratch>& Scratches() {
    static std::vector<MaskScratch> all;
    return all;
}
uint64_t g_maskPass = 0;

MaskScratch& ScratchFor(int w, int h) {
    auto& all = Scratches();
    for (MaskScratch& s : all)
        if (s.width == w && s.height == h) {
            s.lastUse = g_maskPass;
            s.lastFrame = GpuUseClock();
            return s;
        }
    // Sizes not used for a while give their targets back.
    if (!Recording())
        std::erase_if(all, [](const MaskScratch& s) { return s.lastUse + 600 < g_maskPass; });
    MaskScratch s;
    s.width = w;
    s.height = h;
    s.lastUse = g_maskPass;
    s.lastFrame = GpuUseClock();
    for (auto* t : {&s.coverage, &s.layer}) {
        *t = RenderTexture::Create(w, h);
        (*t)->SetFilterMode(FilterMode::Point);
    }
    s.coverage->SetName("MaskCoverage");
    s.layer->SetName("MaskLayer");
    all.push_back(std::move(s));
    return all.back();
}

}  // namespace

void ReleaseIdleMaskScratches(uint64_t frames) {
    if (Recording()) return;
    const uint64_t now = GpuUseClock();
    std::erase_if(Scratches(), [&](const MaskScratch& s) { return s.lastFrame + frames < now; });
}

namespace {

// Sets the target and clears it to transparent black.
bool TargetCleared(const RenderTexture& t) {
    SDL_Texture* h = Bind(t);
    if (!h) return false;
    SetTarget(h);
    SetClip(nullptr);
    ClearTarget(SDL_Color{0, 0, 0, 0});
    return true;
}

// Draws the part `r` (target pixels, origin top-left) of a same-sized
// target over the current one with the blend mode.
void DrawPart(Batcher& batcher, const RenderTexture& source, SDL_BlendMode blend,
              const SDL_Rect& r) {
    const GpuRegion src = BindRegion(source);
    if (!src.handle || r.w <= 0 || r.h <= 0) return;
    const float w = static_cast<float>(source.width()), h = static_cast<float>(source.height());
    const float x0 = static_cast<float>(r.x), x1 = static_cast<float>(r.x + r.w);
    const float y0 = static_cast<float>(r.y), y1 = static_cast<float>(r.y + r.h);
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex q[4] = {{{x0, y1}, white, src.Map(x0 / w, 1 - y1 / h)},
                             {{x1, y1}, white, src.Map(x1 / w, 1 - y1 / h)},
                             {{x1, y0}, white, src.Map(x1 / w, 1 - y0 / h)},
                             {{x0, y0}, white, src.Map(x0 / w, 1 - y0 / h)}};
    batcher.AddQuad(src.handle, blend, q);
    batcher.Flush();
}

SDL_BlendMode CutBy(SpriteMaskInteraction m) {
    using F = SDL_BlendFactor;
    const F keep = m == SpriteMaskInteraction::VisibleInsideMask
                       ? F::SDL_BLENDFACTOR_SRC_ALPHA
                       : F::SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    // Every channel of the layer times the coverage (or one minus it).
    return SDL_ComposeCustomBlendMode(F::SDL_BLENDFACTOR_ZERO, keep, SDL_BLENDOPERATION_ADD,
                                      F::SDL_BLENDFACTOR_ZERO, keep, SDL_BLENDOPERATION_ADD);
}

// The software renderer has no composed blend modes: the layer is cut and
// laid over the target on the CPU, within the rectangle the masked
// renderers cover. The layer holds premultiplied colours; the result is
// drawn with straight alpha blending, which gives the same pixels.
struct CpuCompose {
    SDL_Texture* layer;
    SDL_Texture* coverage;
    SDL_Texture* target;
    SDL_Rect rect;
    bool inside;

    // Runs inside the frame's replay, which has the device (maybe on the render worker).
    void operator()() const {
        SDL_Renderer* dev = Device();
        if (!dev || rect.w <= 0 || rect.h <= 0) return;
        const std::vector<SDL_Rect>* areas = ReplayAreas();
        SDL_Rect rect = this->rect;
        if (areas) {
            // The frame is redrawn in part: only the layer's part within it.
            if (areas->empty()) return;
            SDL_Rect box = areas->front();
            for (const SDL_Rect& a : *areas) SDL_UnionRect(&box, &a, &box);
            if (SDL_IntersectRect(&box, &this->rect, &rect) != SDL_TRUE) return;
        }
        const size_t n = static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h);
        static std::vector<Uint8> paint, cover;
        paint.resize(n * 4);
        cover.resize(n * 4);
        SDL_SetRenderTarget(dev, layer);
        SDL_RenderReadPixels(dev, &rect, SDL_PIXELFORMAT_RGBA32, paint.data(), rect.w * 4);
        SDL_SetRenderTarget(dev, coverage);
        SDL_RenderReadPixels(dev, &rect, SDL_PIXELFORMAT_RGBA32, cover.data(), rect.w * 4);
        for (size_t i = 0; i < n; ++i) {
            Uint8* px = &paint[i * 4];
            const int a = px[3];
            const int c = inside ? cover[i * 4 + 3] : 255 - cover[i * 4 + 3];
            if (a == 0 || c == 0) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            for (int k = 0; k < 3; ++k) px[k] = static_cast<Uint8>(std::min(255, px[k] * 255 / a));
            px[3] = static_cast<Uint8>((a * c + 127) / 255);
        }
        // One streaming texture, remade when the device or the size changes.
        static SDL_Texture* upload = nullptr;
        static uint64_t generation = 0;
        static int uw = 0, uh = 0;
        if (upload && (generation != DeviceGeneration() || uw < rect.w || uh < rect.h)) {
            if (generation == DeviceGeneration()) DestroyTexture(upload);
            upload = nullptr;
        }
        if (!upload) {
            uw = std::max(uw, rect.w);
            uh = std::max(uh, rect.h);
            upload =
                SDL_CreateTexture(dev, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, uw, uh);
            generation = DeviceGeneration();
            if (!upload) return;
        }
        const SDL_Rect part{0, 0, rect.w, rect.h};
        SDL_UpdateTexture(upload, &part, paint.data(), rect.w * 4);
        SDL_SetTextureBlendMode(upload, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(dev, target);
        if (areas) {
            // The frame is redrawn in part: only within its rectangles (a copy
            // one to one cuts exactly).
            for (const SDL_Rect& area : *areas) {
                SDL_Rect cut;
                if (SDL_IntersectRect(&area, &rect, &cut) != SDL_TRUE) continue;
                SDL_RenderSetClipRect(dev, &cut);
                SDL_RenderCopy(dev, upload, &part, &rect);
            }
        } else {
            SDL_RenderSetClipRect(dev, nullptr);
            SDL_RenderCopy(dev, upload, &part, &rect);
        }
        SDL_RenderSetClipRect(dev, nullptr);
    }
};

// The target-pixel rectangle covering the drawables, clipped to the target.
SDL_Rect CoveredRect(const DrawContext& ctx, const std::vector<Item>& items, size_t begin,
                     size_t end) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = begin; i < end; ++i) {
        const Bounds b = items[i].d->worldBounds();
        const Vector2 c[4] = {b.min.XY(), {b.max.x, b.min.y}, b.max.XY(), {b.min.x, b.max.y}};
        for (const Vector2& w : c) {
            const Vector2 p = ctx.view.worldToTarget.Apply(w);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    const int l = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int t = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int r = std::min(ctx.view.targetWidth, static_cast<int>(std::ceil(x1)) + 1);
    const int b = std::min(ctx.view.targetHeight, static_cast<int>(std::ceil(y1)) + 1);
    return SDL_Rect{l, t, std::max(0, r - l), std::max(0, b - t)};
}

// Draws items [begin, end), which share one mask interaction, cut by the
// masks the camera sees: into a transparent layer (premultiplied colours),
// multiplied by the masks' coverage, then laid over the target. Where the
// layer ends up empty the target is left exactly as it was.
void DrawMasked(const Camera& cam, DrawContext& ctx, const RenderTexture& target,
                const std::vector<Item>& items, size_t begin, size_t end,
                SpriteMaskInteraction interaction) {
    Batcher& batcher = *ctx.batcher;
    batcher.Flush();
    MaskScratch& s = ScratchFor(target.width(), target.height());
    if (!s.coverageReady) {
        if (!TargetCleared(*s.coverage)) return;
        const uint32_t cull = cam.cullingMask();
        for (const SpriteMask* m : SpriteMasks()) {
            const int layer = m->gameObject().layer();
            if (layer < 0 || layer > 31 || !((cull >> layer) & 1u)) continue;
            const Bounds b = m->bounds();
            if (!ctx.view.Visible(b.min.XY(), b.max.XY())) continue;
            m->DrawMask(ctx);
        }
        batcher.Flush();
        s.coverageReady = true;
    }
    if (!TargetCleared(*s.layer)) return;
    for (size_t i = begin; i < end; ++i) items[i].d->DrawWorld(ctx);
    batcher.Flush();
    SDL_Texture* targetHandle = Bind(target);
    // Outside the rectangle the masked renderers cover the layer is empty:
    // cut and composed only within it, which leaves the rest of the target
    // exactly as it was (and a redraw of a changed part there small).
    const SDL_Rect covered = CoveredRect(ctx, items, begin, end);
    if (CustomBlendSupported()) {
        DrawPart(batcher, *s.coverage, CutBy(interaction), covered);
        SetTarget(targetHandle);
        SetClip(nullptr);
        DrawPart(batcher, *s.layer, ToSdl(BlendMode::Premultiplied), covered);
        return;
    }
    const CpuCompose work{Bind(*s.layer), Bind(*s.coverage), targetHandle, covered,
                          interaction == SpriteMaskInteraction::VisibleInsideMask};
    uint64_t key = static_cast<uint64_t>(work.rect.x) | static_cast<uint64_t>(work.rect.y) << 16 |
                   static_cast<uint64_t>(work.rect.w) << 32 |
                   static_cast<uint64_t>(work.rect.h) << 48;
    WorkEffect effect;
    effect.into = targetHandle;
    effect.area = work.rect;
    effect.reads[0] = work.layer;
    effect.reads[1] = work.coverage;
    effect.pixelKey = work.inside ? 1u : 0u;
    RunInOrder(work, key * 2 + (work.inside ? 1u : 0u), effect);
    SetTarget(targetHandle);
    SetClip(nullptr);
}
}  // namespace

const RenderTexture* ScreenTarget() {
    return g_screenTarget;
}
void SetScreenTarget(const RenderTexture* t) {
    g_screenTarget = t;
}

RenderView CameraView(const Camera& cam, int pw, int ph) {
    const Transform& t = cam.transform();
    const Affine2D placement = Affine2D::TRS(t.position().XY(), t.rotationZ(), {1, 1});
    const float size = cam.orthographicSize();
    const float halfW = size * cam.aspect();
    Affine2D toTarget;
    toTarget.a = static_cast<float>(pw) / (2 * halfW);
    toTarget.d = -static_cast<float>(ph) / (2 * size);
    toTarget.tx = static_cast<float>(pw) * 0.5f;
    toTarget.ty = static_cast<float>(ph) * 0.5f;
    RenderView v;
    v.worldToTarget = toTarget * placement.Inverse();
    v.targetWidth = pw;
    v.targetHeight = ph;
    const Vector2 c[4] = {placement.Apply({-halfW, -size}), placement.Apply({halfW, -size}),
                          placement.Apply({halfW, size}), placement.Apply({-halfW, size})};
    v.visibleWorld = BoundingRect(c, 4);
    return v;
}

// A video player on the camera's own object in far-plane mode fills the
// camera's view behind everything else it draws, once it has a frame.
void DrawFarPlaneVideo(const Camera& cam, DrawContext& ctx) {
    const VideoPlayer* video = cam.gameObject().GetComponent<VideoPlayer>();
    if (!video || !video->isActiveAndEnabled() ||
        video->renderMode != VideoRenderMode::CameraFarPlane || video->framesShown() == 0 ||
        !video->texture())
        return;
    const Rect r = ctx.view.visibleWorld;
    const Affine2D& m = ctx.view.worldToTarget;
    Quad q;
    q.corner[0] = m.Apply({r.x, r.y});
    q.corner[1] = m.Apply({r.xMax(), r.y});
    q.corner[2] = m.Apply({r.xMax(), r.yMax()});
    q.corner[3] = m.Apply({r.x, r.yMax()});
    EmitQuad(*ctx.batcher, q, nullptr, video->texture().get(), Color::white());
}

// The camera's post-render components, in the order of its object's list.
// They may draw into other targets, so the device target is saved around them.
void CallPostRender(const Camera& cam) {
    static std::vector<Ref<Component>> hooks;
    hooks.clear();
    for (Component* c : cam.gameObject().components())
        if (c != &cam && dynamic_cast<ICameraPostRender*>(c)) hooks.emplace_back(c);
    if (hooks.empty()) return;
    const std::vector<Ref<Component>> run = hooks;
    SDL_Texture* previous = CurrentTarget();
    Camera& camera = const_cast<Camera&>(cam);
    for (const Ref<Component>& ref : run) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        dynamic_cast<ICameraPostRender*>(c)->OnPostRender(camera);
    }
    SharedBatcher().Flush();
    SetTarget(previous);
}

bool RenderCamera(const Camera& cam, const RenderTexture* screenTarget) {
    if (!HasDevice()) return false;
    const RenderTexture* target = cam.targetTexture() ? cam.targetTexture().get() : screenTarget;
    if (!target) return false;
    SDL_Texture* handle = Bind(*target);
    if (!handle) return false;
    Batcher& batcher = SharedBatcher();
    batcher.Flush();
    SDL_Texture* previous = CurrentTarget();
    SetTarget(handle);
    SetClip(nullptr);
    if (cam.clearFlags() == CameraClearFlags::SolidColor)
        ClearTarget(ToSdlColor(cam.backgroundColor()));
    DrawContext ctx;
    ctx.view = CameraView(cam, target->width(), target->height());
    ctx.batcher = &batcher;
    ctx.camera = &cam;
    DrawFarPlaneVideo(cam, ctx);

    static std::vector<Item> items;
    items.clear();
    const uint32_t mask = cam.cullingMask();
    for (IWorldDrawable* d : WorldDrawables()) {
        const int layer = d->objectLayer();
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) continue;
        const Bounds b = d->worldBounds();
        if (!ctx.view.Visible(b.min.XY(), b.max.XY())) continue;
        items.push_back({d->sortingLayerValue(), d->sortingOrderValue(), d->sortingDepth(),
                         d->creationOrder(), d});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first
        return a.seq < b.seq;
    });
    ++g_maskPass;
    for (MaskScratch& s : Scratches()) s.coverageReady = false;
    for (size_t i = 0; i < items.size();) {
        const SpriteMaskInteraction mi = items[i].d->maskInteractionValue();
        if (mi == SpriteMaskInteraction::None) {
            items[i++].d->DrawWorld(ctx);
            continue;
        }
        size_t j = i + 1;
        while (j < items.size() && items[j].d->maskInteractionValue() == mi) ++j;
        DrawMasked(cam, ctx, *target, items, i, j, mi);
        i = j;
    }
    DrawCameraCanvases(cam, ctx);
    batcher.Flush();
    SetTarget(previous);
    // While a frame is recorded the hooks run once it is drawn (RunPostRenderHooks).
    if (!Recording()) CallPostRender(cam);
    return true;
}

void RunPostRenderHooks(const std::vector<Camera*>& cameras) {
    if (!HasDevice()) return;
    for (Camera* cam : cameras) CallPostRender(*cam);
}

void RenderOverlay(const RenderTexture& screenTarget) {
    if (!HasDevice()) return;
    SDL_Texture* handle = Bind(screenTarget);
    if (!handle) return;
    Batcher& batcher = SharedBatcher();
    batcher.Flush();
    SDL_Texture* previous = CurrentTarget();
    SetTarget(handle);
    SetClip(nullptr);
    DrawContext ctx;
    ctx.view.worldToTarget = Affine2D{1, 0, 0, -1, 0, static_cast<float>(screenTarget.height())};
    ctx.view.targetWidth = screenTarget.width();
    ctx.view.targetHeight = screenTarget.height();
    ctx.view.visibleWorld = {0, 0, static_cast<float>(screenTarget.width()),
                             static_cast<float>(screenTarget.height())};
    ctx.batcher = &batcher;
    DrawOverlayCanvases(ctx);
    batcher.Flush();
    SetClip(nullptr);
    SetTarget(previous);
}

}  // namespace engine::detail
