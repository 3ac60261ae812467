/*
 * Draws meshes, textures and copies into the active target at once, using state that lasts from
 * call to call: the target, the view and whether a batch is open. Each mesh or texture draw first
 * binds the target, giving up when there is no device or nothing to bind, then works out the view
 * for that target's size and adds its geometry to the shared batcher. Outside a batch that
 * geometry is flushed straight away; inside one it collects until EndBatch, a clear, a blit or a
 * change of target sends it. Blit ignores the active target and view and puts the device's
 * previous target back.
 */
#include "engine/render/Graphics.h"

#include <SDL.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/RenderDraw.h"
#include "engine/render/detail/RenderPipeline.h"

namespace engine {

namespace {
enum class ViewKind { MainCamera, Camera, World, Pixels };
struct State {
    std::shared_ptr<RenderTexture> target;
    ViewKind kind = ViewKind::MainCamera;
    Ref<Camera> camera;
    Rect world{};
    bool batching = false;
};
State& S() {
    static State s;
    return s;
}

const RenderTexture* ActiveTexture() {
    return S().target ? S().target.get() : detail::ScreenTarget();
}

// Binds the active target; false when there is nothing to draw into.
bool BindActive(int& w, int& h) {
    const RenderTexture* t = ActiveTexture();
    if (!detail::HasDevice() || !t) return false;
    SDL_Texture* handle = detail::Bind(*t);
    if (!handle) return false;
    w = t->width();
    h = t->height();
    // Inside a batch, draws into the target already bound keep collecting.
    if (S().batching && detail::CurrentTarget() == handle) return true;
    // Geometry still waiting belongs to the target bound before, so it has to go out before the
    // switch. Outside a batch this path runs even when the target is already bound.
    detail::SharedBatcher().Flush();
    detail::SetTarget(handle);
    detail::SetClip(nullptr);
    w = t->width();
    h = t->height();
    return true;
}

detail::RenderView PixelView(int w, int h) {
    detail::RenderView v;
    // Target rows count down from the top while view y points up, so y is flipped: with h = 600, y
    // = 0 lands on 600 and y = 600 on 0.
    v.worldToTarget = Affine2D{1, 0, 0, -1, 0, static_cast<float>(h)};
    v.targetWidth = w;
    v.targetHeight = h;
    v.visibleWorld = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    return v;
}

detail::RenderView ActiveView(int w, int h) {
    State& s = S();
    switch (s.kind) {
        case ViewKind::Camera:
            // When the reference no longer yields a camera, the view falls through to pixels at
            // the end, not to the main camera.
            if (Camera* c = s.camera.get()) return detail::CameraView(*c, w, h);
            break;
        case ViewKind::World: {
            detail::RenderView v;
            const Rect r = s.world;
            // Scales the rectangle to the target and flips y; a zero side divides by 1 instead.
            // For the world {-4, -3, 8, 6} on 800 x 600 pixels both scales are 100 and the offsets
            // 400 and 300, so (0, 0) lands on (400, 300) and the corner (-4, -3) on (0, 600), the
            // bottom-left.
            const float sx = static_cast<float>(w) / (r.width != 0 ? r.width : 1);
            const float sy = static_cast<float>(h) / (r.height != 0 ? r.height : 1);
            v.worldToTarget = Affine2D{sx, 0, 0, -sy, -r.x * sx, static_cast<float>(h) + r.y * sy};
            v.targetWidth = w;
            v.targetHeight = h;
            v.visibleWorld = r;
            return v;
        }
        case ViewKind::Pixels:
            return PixelView(w, h);
        case ViewKind::MainCamera:
            if (Camera* c = Camera::main()) return detail::CameraView(*c, w, h);
            break;
    }
    return PixelView(w, h);
}

// A copy of the material whose every pass uses the blend mode.
const Material* WithBlend(const Material& m, std::optional<BlendMode> blend, Material& scratch) {
    // Without a blend the caller's own material is returned and nothing is copied. Otherwise the
    // result points at scratch, so scratch must outlive its use.
    if (!blend) return &m;
    scratch = m;
    scratch.SetBlendMode(*blend);
    if (scratch.HasProperty("_BlendOp")) scratch.SetInt("_BlendOp", 0);
    return &scratch;
}
}  // namespace

void Graphics::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
    // Flushed before the assignment, because what is waiting was drawn for the old target and the
    // assignment may release it.
    detail::SharedBatcher().Flush();
    S().target = std::move(target);
}

const std::shared_ptr<RenderTexture>& Graphics::activeRenderTarget() {
    return S().target;
}

void Graphics::SetView(const Camera& camera) {
    S().kind = ViewKind::Camera;
    S().camera = Ref<Camera>(const_cast<Camera*>(&camera));
}
void Graphics::SetOrthoView(Rect world) {
    S().kind = ViewKind::World;
    S().world = world;
}
void Graphics::SetPixelView() {
    S().kind = ViewKind::Pixels;
}
void Graphics::ResetView() {
    S().kind = ViewKind::MainCamera;
    S().camera.Reset();
}

void Graphics::BeginBatch() {
    S().batching = true;
}

void Graphics::EndBatch() {
    S().batching = false;
    detail::SharedBatcher().Flush();
}

void Graphics::Clear(Color colour) {
    int w = 0, h = 0;
    if (!BindActive(w, h)) return;
    detail::SharedBatcher().Flush();  // what a batch drew comes before the clear
    detail::ClearTarget(detail::ToSdlColor(colour));
}

void Graphics::DrawMesh(const Mesh& mesh, const Affine2D& matrix, const Material& material,
                        std::optional<BlendMode> blend) {
    std::string why;
    if (!mesh.IsValid(&why)) {
        // One flag serves all meshes: after the first invalid one is logged, later ones are
        // dropped silently, whichever mesh they are.
        static bool reported = false;
        if (!reported)
            Debug::LogError("Graphics::DrawMesh: mesh '" + mesh.name() + "' is invalid: " + why);
        reported = true;
        return;
    }
    int w = 0, h = 0;
    if (!BindActive(w, h)) return;
    const detail::RenderView view = ActiveView(w, h);
    // Kept between calls so that a run of draws reuses the same storage; this relies on drawing
    // from one thread only.
    static std::vector<Vector2> positions;
    positions.resize(mesh.vertices().size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = mesh.vertices()[i].XY();
    Material scratch;
    const Material* mat = WithBlend(material, blend, scratch);
    std::shared_ptr<Texture> main = mat->mainTexture();
    const Vector2* uvs = mesh.uv().empty() ? nullptr : mesh.uv().data();
    if (mat->shader() == Shaders::Pattern && mat->HasProperty("_BrushScale")) {
        // The pattern stays put in the world while stamps move over it; x is
        // divided by the stamp's stretch so that the tiles stay square.
        static std::vector<Vector2> anchored;
        const Vector4 bs = mat->GetVector("_BrushScale");
        // With x = 1 and y = 2 the factor is 0.5, so a world x of 3 becomes 1.5. A zero in either
        // leaves x unscaled.
        const float sx = bs.y != 0 && bs.x != 0 ? bs.x / bs.y : 1;
        anchored.resize(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vector2 world = matrix.Apply(positions[i]);
            anchored[i] = {world.x * sx, world.y};
        }
        uvs = anchored.data();
    }
    // The product applies the mesh's matrix first and the view second. Missing UVs or colours are
    // passed as null.
    detail::EmitTriangles(detail::SharedBatcher(), view.worldToTarget * matrix, positions.data(),
                          static_cast<int>(positions.size()), uvs,
                          mesh.colors().empty() ? nullptr : mesh.colors().data(),
                          mesh.triangles().data(), static_cast<int>(mesh.triangles().size()), mat,
                          main.get(), Color::white());
    if (!S().batching) detail::SharedBatcher().Flush();
}

void Graphics::DrawTexture(Rect rect, const Texture& texture, Color tint, BlendMode blend) {
    int w = 0, h = 0;
    if (!BindActive(w, h)) return;
    const detail::RenderView view = ActiveView(w, h);
    const Affine2D& m = view.worldToTarget;
    detail::Quad q;
    // Corners run from the rectangle's origin along x, then up y: bottom-left, bottom-right,
    // top-right, top-left.
    q.corner[0] = m.Apply({rect.x, rect.y});
    q.corner[1] = m.Apply({rect.xMax(), rect.y});
    q.corner[2] = m.Apply({rect.xMax(), rect.yMax()});
    q.corner[3] = m.Apply({rect.x, rect.yMax()});
    Material mat{std::string(Shaders::UnlitTransparent)};
    mat.SetBlendMode(blend);
    // The texture is passed as the base; a material of the plain look draws it as is.
    detail::EmitQuad(detail::SharedBatcher(), q, blend == BlendMode::Alpha ? nullptr : &mat,
                     &texture, tint);
    if (!S().batching) detail::SharedBatcher().Flush();
}

void Graphics::Blit(const Texture& source, RenderTexture& target) {
    if (!detail::HasDevice()) return;
    const detail::GpuRegion src = detail::BindRegion(source);
    SDL_Texture* dst = detail::Bind(target);
    if (!src.handle || !dst) return;
    // Waiting geometry was meant for the current target, so it is sent before the blit switches to
    // its own.
    detail::SharedBatcher().Flush();
    SDL_Texture* previous = detail::CurrentTarget();
    detail::SetTarget(dst);
    detail::SetClip(nullptr);
    // Copied as a quad over the whole target, so atlas regions and row order are honoured.
    const float w = static_cast<float>(target.width()), h = static_cast<float>(target.height());
    const SDL_Color white{255, 255, 255, 255};
    // The target's y runs down, so the vertices at y = h are the bottom edge and take v = 0.
    SDL_Vertex q[4] = {{{0, h}, white, src.Map(0, 0)},
                       {{w, h}, white, src.Map(1, 0)},
                       {{w, 0}, white, src.Map(1, 1)},
                       {{0, 0}, white, src.Map(0, 1)}};
    detail::Batcher& b = detail::SharedBatcher();
    b.AddQuad(src.handle, SDL_BLENDMODE_NONE, q);
    b.Flush();
    // An open batch can then go on, since BindActive finds its target still bound.
    detail::SetTarget(previous);
}

}  // namespace engine
