#include "engine/render/detail/RenderPipeline.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RendererComponent.h"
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
    SDL_Renderer* dev = Device();
    SDL_Texture* previous = SDL_GetRenderTarget(dev);
    Camera& camera = const_cast<Camera&>(cam);
    for (const Ref<Component>& ref : run) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        dynamic_cast<ICameraPostRender*>(c)->OnPostRender(camera);
    }
    SharedBatcher().Flush();
    SDL_SetRenderTarget(dev, previous);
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
    for (const Item& it : items) it.d->DrawWorld(ctx);
    DrawCameraCanvases(cam, ctx);
    batcher.Flush();
    SDL_SetRenderTarget(dev, previous);
    CallPostRender(cam);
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
