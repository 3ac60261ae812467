#include "engine/render/detail/RenderPipeline.h"

#include <algorithm>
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

// Scratch targets of masked drawing: the coverage of the masks in view and
// the layer the masked renderers draw into before it is cut and composed.
struct MaskScratch {
    std::shared_ptr<RenderTexture> coverage, layer;
    bool coverageReady = false;  // coverage holds the masks of the current camera pass
};
MaskScratch& Scratch() {
    static MaskScratch s;
    return s;
}

std::shared_ptr<RenderTexture> SizedTarget(std::shared_ptr<RenderTexture>& t, int w, int h,
                                           const char* name) {
    if (!t) {
        t = RenderTexture::Create(w, h);
        t->SetName(name);
        t->SetFilterMode(FilterMode::Point);
    } else if (t->width() != w || t->height() != h) {
        t->Resize(w, h);
    }
    return t;
}

// Sets the target and clears it to transparent black.
bool ClearTarget(SDL_Renderer* dev, const RenderTexture& t) {
    SDL_Texture* h = Bind(t);
    if (!h) return false;
    SDL_SetRenderTarget(dev, h);
    SDL_RenderSetClipRect(dev, nullptr);
    SDL_SetRenderDrawBlendMode(dev, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(dev, 0, 0, 0, 0);
    SDL_RenderClear(dev);
    return true;
}

// Draws a whole same-sized target over the current one with the blend mode.
void DrawWhole(Batcher& batcher, const RenderTexture& source, SDL_BlendMode blend) {
    const GpuRegion src = BindRegion(source);
    if (!src.handle) return;
    const float w = static_cast<float>(source.width()), h = static_cast<float>(source.height());
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex q[4] = {{{0, h}, white, src.Map(0, 0)},
                             {{w, h}, white, src.Map(1, 0)},
                             {{w, 0}, white, src.Map(1, 1)},
                             {{0, 0}, white, src.Map(0, 1)}};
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

// Draws items [begin, end), which share one mask interaction, cut by the
// masks the camera sees: into a transparent layer (premultiplied colours),
// multiplied by the masks' coverage, then laid over the target. Where the
// layer ends up empty the target is left exactly as it was.
void DrawMasked(const Camera& cam, DrawContext& ctx, const RenderTexture& target,
                const std::vector<Item>& items, size_t begin, size_t end,
                SpriteMaskInteraction interaction) {
    SDL_Renderer* dev = Device();
    Batcher& batcher = *ctx.batcher;
    batcher.Flush();
    MaskScratch& s = Scratch();
    const int w = target.width(), h = target.height();
    SizedTarget(s.coverage, w, h, "MaskCoverage");
    SizedTarget(s.layer, w, h, "MaskLayer");
    if (!s.coverageReady) {
        if (!ClearTarget(dev, *s.coverage)) return;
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
    if (!ClearTarget(dev, *s.layer)) return;
    for (size_t i = begin; i < end; ++i) items[i].d->DrawWorld(ctx);
    batcher.Flush();
    DrawWhole(batcher, *s.coverage, CutBy(interaction));
    SDL_SetRenderTarget(dev, Bind(target));
    SDL_RenderSetClipRect(dev, nullptr);
    DrawWhole(batcher, *s.layer, ToSdl(BlendMode::Premultiplied));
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

bool RenderCamera(const Camera& cam, const RenderTexture* screenTarget) {
    SDL_Renderer* dev = Device();
    if (!dev) return false;
    const RenderTexture* target = cam.targetTexture() ? cam.targetTexture().get() : screenTarget;
    if (!target) return false;
    SDL_Texture* handle = Bind(*target);
    if (!handle) return false;
    Batcher& batcher = SharedBatcher();
    batcher.Flush();
    SDL_Texture* previous = SDL_GetRenderTarget(dev);
    SDL_SetRenderTarget(dev, handle);
    SDL_RenderSetClipRect(dev, nullptr);
    if (cam.clearFlags() == CameraClearFlags::SolidColor) {
        const SDL_Color bg = ToSdlColor(cam.backgroundColor());
        SDL_SetRenderDrawBlendMode(dev, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(dev, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderClear(dev);
    }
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
    Scratch().coverageReady = false;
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
    SDL_SetRenderTarget(dev, previous);
    return true;
}

void RenderOverlay(const RenderTexture& screenTarget) {
    SDL_Renderer* dev = Device();
    if (!dev) return;
    SDL_Texture* handle = Bind(screenTarget);
    if (!handle) return;
    Batcher& batcher = SharedBatcher();
    batcher.Flush();
    SDL_Texture* previous = SDL_GetRenderTarget(dev);
    SDL_SetRenderTarget(dev, handle);
    SDL_RenderSetClipRect(dev, nullptr);
    DrawContext ctx;
    ctx.view.worldToTarget = Affine2D{1, 0, 0, -1, 0, static_cast<float>(screenTarget.height())};
    ctx.view.targetWidth = screenTarget.width();
    ctx.view.targetHeight = screenTarget.height();
    ctx.view.visibleWorld = {0, 0, static_cast<float>(screenTarget.width()),
                             static_cast<float>(screenTarget.height())};
    ctx.batcher = &batcher;
    DrawOverlayCanvases(ctx);
    batcher.Flush();
    SDL_RenderSetClipRect(dev, nullptr);
    SDL_SetRenderTarget(dev, previous);
}

}  // namespace engine::detail
