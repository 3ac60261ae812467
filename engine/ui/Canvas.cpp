/*
 * Places canvases on the screen, draws their object trees and finds what lies under a screen
 * point. Enabled canvases sit in one shared list; LayoutCanvases runs UpdateLayout on the live
 * ones, which fits a screen root to its camera or the screen and then refreshes the rectangles
 * below it. Drawing takes the screen units of a camera, or the overlays, bottom first through
 * DrawTree, while world-space units are registered as world drawables and come in through
 * DrawWorld. Drawing does no layout itself and uses the positions the last pass left, whereas
 * RaycastAll lays out first and walks the trees top-most first.
 */
#include "engine/ui/Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "engine/core/ChangeStamp.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/RenderDraw.h"
#include "engine/render/detail/RenderQueue.h"
#include "engine/render/detail/RenderUi.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> all;
    return all;
}

// The camera a screen canvas draws through (null: overlay).
Camera* ScreenCamera(const Canvas& root) {
    // A canvas in camera mode whose camera is missing or disabled counts as an overlay; sizing,
    // placing, sorting and hit testing all ask here, so they agree on it.
    if (root.renderMode() != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = root.worldCamera();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

// Canvases that draw as their own unit: roots, and nested ones with overrideSorting.
bool DrawsOnItsOwn(const Canvas& c) {
    return c.isRootCanvas() || c.overrideSorting();
}

bool Live(const Canvas* c) {
    // A canvas stays in the enabled list until it is disabled or destroyed, so one already asked
    // to go has to be filtered out here.
    return c->isActiveAndEnabled() && !c->isDestroyRequested();
}

void SyncTree(Transform& t) {
    // A parent is refreshed before its children. Objects without a RectTransform are passed
    // through, so rectangles below them are still reached.
    if (RectTransform* rt = t.gameObject().GetComponent<RectTransform>()) rt->Refresh();
    for (int i = 0; i < t.childCount(); ++i) SyncTree(t.GetChild(i));
}

// With on false nothing is clipped; with on true an empty rect hides everything. The two must not
// be mixed up.
struct Clip {
    bool on = false;
    SDL_Rect rect{};
};

Clip CurrentClip() {
    Clip c;
    c.on = detail::GetClip(&c.rect);
    return c;
}

void SetClip(const Clip& c) {
    if (!detail::HasDevice()) return;
    // Draws still waiting in the batcher belong to the old clip, so they go out before it changes.
    detail::SharedBatcher().Flush();
    detail::SetClip(c.on ? &c.rect : nullptr);
}

// The mask's rectangle in target pixels, intersected with the clip in force.
Clip MaskClip(const RectTransform& rt, const detail::DrawContext& ctx, const Clip& outer) {
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    // Starts inside out, so the first corner sets all four bounds. A rotated mask clips to the
    // upright box around its corners, as the clip can only be an upright rectangle.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vector3& c : corners) {
        Vector2 p = ctx.view.worldToTarget.Apply(c.XY());
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Rounded outwards so partly covered pixels stay visible: a span from 10.3 to 20.6 becomes x
    // 10 and width 21 - 10 = 11.
    SDL_Rect r{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    r.w = std::max(0, static_cast<int>(std::ceil(x1)) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(y1)) - r.y);
    Clip out{true, r};
    // Without overlap the clip stays on with an empty rectangle, which makes DrawNode skip the
    // children.
    if (outer.on && !SDL_IntersectRect(&outer.rect, &r, &out.rect)) out.rect = SDL_Rect{0, 0, 0, 0};
    return out;
}

void DrawNode(Transform& t, detail::DrawContext& ctx, const Canvas* self, const Clip& clip) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    // A nested canvas without overrideSorting is drawn in place as part of this tree. The test
    // against self lets a unit's own starting node through.
    if (Canvas* c = go.GetComponent<Canvas>(); c && c != self && Live(c) && c->overrideSorting())
        return;                                                     // draws on its own order
    if (clip.on && (clip.rect.w <= 0 || clip.rect.h <= 0)) return;  // masked away entirely
    Clip inner = clip;
    bool masked = false;
    if (RectMask2D* m = go.GetComponent<RectMask2D>(); m && m->enabled()) {
        if (RectTransform* rt = go.GetComponent<RectTransform>()) {
            inner = MaskClip(*rt, ctx, clip);
            // Set before the object's own graphic is drawn, so the mask cuts that as well as the
            // children.
            SetClip(inner);
            masked = true;
        }
    }
    if (Graphic* g = go.GetComponent<Graphic>(); g && g->enabled()) g->DrawUi(ctx);
    for (int i = 0; i < t.childCount(); ++i) DrawNode(t.GetChild(i), ctx, self, inner);
    // Puts back the clip the caller had, so siblings drawn next are not cut by this mask.
    if (masked) SetClip(clip);
}

void HitNode(Transform& t, Vector2 world, const Canvas* self, std::vector<GameObject*>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (Canvas* c = go.GetComponent<Canvas>(); c && c != self && Live(c) && c->overrideSorting())
        return;
    // The point is taken into the object's own space, so rotated and scaled rectangles are tested
    // exactly.
    const Affine2D toLocal = t.localToWorld().Inverse();
    bool childrenReachable = true;
    if (RectMask2D* m = go.GetComponent<RectMask2D>(); m && m->enabled())
        if (RectTransform* rt = go.GetComponent<RectTransform>())
            childrenReachable = rt->rect().Contains(toLocal.Apply(world));
    // The reverse of DrawNode's order: last child first and the object itself after its children,
    // so out runs from top-most to bottom.
    if (childrenReachable)
        for (int i = t.childCount() - 1; i >= 0; --i) HitNode(t.GetChild(i), world, self, out);
    if (Graphic* g = go.GetComponent<Graphic>(); g && g->enabled() && g->raycastTarget())
        if (RectTransform* rt = g->rectTransform(); rt && rt->rect().Contains(toLocal.Apply(world)))
            out.push_back(&go);
}

// Screen canvases that draw as a unit, in drawing order (bottom first).
std::vector<Canvas*> ScreenUnits(const Camera* camera, bool overlays) {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled()) {
        if (!Live(c) || !DrawsOnItsOwn(*c)) continue;
        const Canvas* root = c->rootCanvas();
        if (root->renderMode() == RenderMode::WorldSpace) continue;
        const Camera* cam = ScreenCamera(*root);
        // For overlays the camera argument is ignored and units without a camera are kept;
        // otherwise only those of the given camera are. A nested unit goes by its root's camera.
        if (overlays ? cam != nullptr : cam != camera) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->sequence() < b->sequence();
    });
    return out;
}
}  // namespace

// _registeredWorld is left out on purpose: the registration holds the other canvas's pointer, and
// the copy has to make its own.
Canvas::Canvas(const Canvas& o)
    : ComponentOf<Canvas>(o),
      _mode(o._mode),
      _camera(o._camera),
      _planeDistance(o._planeDistance),
      _sortingOrder(o._sortingOrder),
      _sortingLayerName(o._sortingLayerName),
      _overrideSorting(o._overrideSorting),
      _raycastEnabled(o._raycastEnabled) {}

Canvas::~Canvas() {
    std::erase(Enabled(), this);
    detail::UnregisterWorldDrawable(this);
}

void Canvas::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    InstallRaycaster();
}

void Canvas::OnEnable() {
    // Guards against a second entry, which would have the canvas laid out, drawn and hit twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
    detail::UnregisterWorldDrawable(this);
    // Cleared along with the registration, or UpdateLayout would not register the canvas again
    // after it is re-enabled.
    _registeredWorld = false;
}

std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (Live(c)) out.push_back(c);
    return out;
}

bool Canvas::isRootCanvas() const {
    // Disabled canvases above do not count, so a nested canvas becomes a root when the ones over
    // it are switched off.
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

Vector2 Canvas::pixelSize() const {
    const Canvas* root = rootCanvas();
    if (const Camera* cam = ScreenCamera(*root))
        return {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Nested canvases take the root's factor; a CanvasScaler on them has no effect.
    if (root != this) return root->scaleFactor();
    if (const CanvasScaler* s = gameObject().GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ComputeScaleFactor(pixelSize());
    return 1;
}

bool Canvas::ScreenToCanvasWorld(Vector2 screen, Vector2& world) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode() == RenderMode::WorldSpace) {
        Camera* cam = Camera::main();
        if (!cam) return false;
        world = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).XY();
        return true;
    }
    if (const Camera* cam = ScreenCamera(*root)) {
        world = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).XY();
        return true;
    }
    // An overlay's world units are screen pixels, as Place lays it out, so the point needs no
    // conversion.
    world = screen;
    return true;
}

void Canvas::Place() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    if (!isRootCanvas() || _mode == RenderMode::WorldSpace) {
        rt->SetDrivenByCanvas(false);
        return;
    }
    rt->SetDrivenByCanvas(true);
    const Vector2 px = pixelSize();
    const float s = scaleFactor();
    // The size in canvas units: 1920 x 1080 pixels at factor 1.5 give 1280 x 720, which the scale
    // set below brings back to the full screen.
    const Vector2 size{px.x / s, px.y / s};
    // Here and below, values are set only when they differ, so a pass that moves nothing can leave
    // the change stamp alone and LayoutCanvases can settle.
    if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
    if (!(rt->anchorMin() == Vector2{0.5f, 0.5f}) || !(rt->anchorMax() == Vector2{0.5f, 0.5f}))
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});

    Transform& t = transform();
    Vector3 pos;
    float rot = 0;
    Vector3 scale;
    if (const Camera* cam = ScreenCamera(*this)) {
        const Vector3 cp = cam->transform().position();
        pos = {cp.x, cp.y, cp.z + _planeDistance};
        rot = cam->transform().rotationZ();
        const float size2 = 2 * cam->orthographicSize();
        // World units per pixel times the factor. With orthographicSize 5, 1080 pixels and factor
        // 1.5, a height of 720 scales to 720 * 1.5 * 10 / 1080 = 10, the full height of the view.
        scale = {s * size2 * cam->aspect() / px.x, s * size2 / px.y, 1};
    } else {
        pos = {px.x * 0.5f, px.y * 0.5f, 0};
        scale = {s, s, 1};
    }
    if (!(t.position() == pos)) t.SetPosition(pos);
    if (std::fabs(t.rotationZ() - rot) > 1e-4f) t.SetEulerAngles({0, 0, rot});
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3{1, 1, 1};
    // Divides out the parent's scale so the world scale comes out as wanted; a parent scale near
    // zero is taken as 1 to avoid dividing by it.
    auto safe = [](float v) { return std::fabs(v) > 1e-9f ? v : 1.0f; };
    const Vector3 local{scale.x / safe(parentScale.x), scale.y / safe(parentScale.y), 1};
    if (!(t.localScale() == local)) t.SetLocalScale(local);
}

void Canvas::UpdateLayout() {
    Place();
    // The root's walk covers nested canvases too, and has to follow Place, which sets the
    // rectangle at the top.
    if (isRootCanvas()) SyncTree(transform());
    const bool world =
        Live(this) && rootCanvas()->renderMode() == RenderMode::WorldSpace && DrawsOnItsOwn(*this);
    if (world && !_registeredWorld) detail::RegisterWorldDrawable(this);
    if (!world && _registeredWorld) detail::UnregisterWorldDrawable(this);
    _registeredWorld = world;
}

int Canvas::sortingLayerValue() const {
    return SortingLayer::GetLayerValueFromName(_sortingLayerName);
}
float Canvas::sortingDepth() const {
    return transform().position().z;
}
int Canvas::objectLayer() const {
    return gameObject().layer();
}

Bounds Canvas::worldBounds() const {
    // Children may reach past the canvas rectangle: never culled.
    constexpr float Big = 1e30f;
    return {Vector3(-Big, -Big, -Big), Vector3(Big, Big, Big)};
}

void Canvas::DrawWorld(detail::DrawContext& ctx) {
    DrawTree(ctx);
}

void Canvas::DrawTree(detail::DrawContext& ctx) {
    // Starting from the clip in force means masks in the tree only narrow it, and DrawNode
    // restores it afterwards.
    const Clip outer = CurrentClip();
    DrawNode(transform(), ctx, this, outer);
}

void Canvas::ForceUpdateCanvases() {
    detail::LayoutCanvases();
}

std::vector<GameObject*> Canvas::RaycastAll(Vector2 screen) {
    detail::LayoutCanvases();
    std::vector<Canvas*> units;
    for (Canvas* c : Enabled()) {
        if (!Live(c) || !DrawsOnItsOwn(*c) || !c->raycastEnabled()) continue;
        const Canvas* root = c->rootCanvas();
        // Switching off raycasts on the root also silences nested canvases that sort on their own.
        if (root->renderMode() == RenderMode::WorldSpace || !root->raycastEnabled()) continue;
        units.push_back(c);
    }
    // Top-most first: overlays above camera canvases, then higher orders, then later ones.
    std::stable_sort(units.begin(), units.end(), [](const Canvas* a, const Canvas* b) {
        const bool ao = ScreenCamera(*a->rootCanvas()) == nullptr;
        const bool bo = ScreenCamera(*b->rootCanvas()) == nullptr;
        if (ao != bo) return ao;
        // Both sides are of the same kind here, so when a has a camera b has one too and both can
        // be dereferenced. The camera with the greater depth comes first.
        if (!ao) {
            const float da = ScreenCamera(*a->rootCanvas())->depth();
            const float db = ScreenCamera(*b->rootCanvas())->depth();
            if (da != db) return da > db;
        }
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
        return a->sequence() > b->sequence();
    });
    std::vector<GameObject*> out;
    for (Canvas* c : units) {
        Vector2 world;
        if (!c->ScreenToCanvasWorld(screen, world)) continue;
        HitNode(c->transform(), world, c, out);
    }
    return out;
}

GameObject* Canvas::Raycast(Vector2 screen) {
    std::vector<GameObject*> hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

void Canvas::InstallRaycaster() {
    // Installed again by every canvas: cheap, and right after an engine restart.
    EventSystem::SetInterfaceRaycaster([](Vector2 screen) { return Canvas::Raycast(screen); });
}

}  // namespace engine::ui

namespace engine::detail {

void LayoutCanvases() {
    // The layout follows from the scene's shape and the screen size alone:
    // after a pass that moved nothing, it stands until one of them changes.
    // A pass that moved something runs again on the next call, as before.
    static bool settled = false;
    static uint64_t settledAt = 0;
    static int width = 0, height = 0;
    const uint64_t before = ChangeStamp::Current();
    if (settled && before == settledAt && Screen::width() == width && Screen::height() == height)
        return;
    for (ui::Canvas* c : ui::Canvas::allCanvases()) c->UpdateLayout();
    // Settled only if the pass itself left the stamp alone: in at 40 and out at 43 runs again next
    // time, while in and out at 43 stands until the stamp or the screen size changes.
    settled = ChangeStamp::Current() == before;
    settledAt = before;
    width = Screen::width();
    height = Screen::height();
}

void DrawCameraCanvases(const Camera& camera, DrawContext& ctx) {
    for (ui::Canvas* c : ui::ScreenUnits(&camera, false)) c->DrawTree(ctx);
}

void DrawOverlayCanvases(DrawContext& ctx) {
    for (ui::Canvas* c : ui::ScreenUnits(nullptr, true)) c->DrawTree(ctx);
}

}  // namespace engine::detail
