/*
 * Drains the input's queue of points into the paint buffer, either after the camera has rendered
 * or when the input calls drawPending. DrawQueued first works out the stamp scale and the
 * view-to-pixel factors, then hands each point to DrawPoint, which branches on the brush type.
 * MapFor, MaskFor and PixelOf read those stored factors, so they give right results only after
 * DrawQueued has set them for the current surface. Masks are cached by place within a pixel and
 * rebuilt when the sprite or its map differs.
 */
#include "colouring/RenderingController.h"

#include <cmath>
#include <memory>

#include "colouring/BrushController.h"
#include "colouring/BufferPainter.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace colouring {

namespace {
constexpr float DegToRad = 0.017453292f;
}

engine::Vector2 RenderingController::RotateVector(engine::Vector2 v, float angle) {
    const float a = angle * DegToRad;
    const float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, c * v.y + s * v.x};
}

void RenderingController::Start() {
    if (!inputController)
        inputController =
            engine::Ref<InputController>(gameObject().GetComponent<InputController>());
    if (!brushController)
        brushController =
            engine::Ref<BrushController>(engine::GameObject::FindObjectOfType<BrushController>());
    _camera = engine::Ref<engine::Camera>(gameObject().GetComponent<engine::Camera>());
    if (InputController* input = inputController.get()) {
        engine::Ref<RenderingController> self(this);
        // The hook is called at the input's own time, so it looks the renderer up again and checks
        // that it is enabled on each call.
        input->drawPending = [self] {
            // A switched-off brush renderer draws nothing, now or at its hook.
            if (RenderingController* r = self.get(); r && r->isActiveAndEnabled()) r->DrawQueued();
        };
    }
}

void RenderingController::OnDestroy() {
    // Drops the hook set in Start, so the input no longer calls into this component.
    if (InputController* input = inputController.get()) input->drawPending = nullptr;
}

void RenderingController::OnPostRender(engine::Camera& /*camera*/) {
    DrawQueued();
}

void RenderingController::DrawQueued() {
    InputController* input = inputController.get();
    BrushController* brush = brushController.get();
    engine::Camera* camera = _camera.get();
    // The queue is kept here, unlike below, so the points can still be drawn once the input, brush
    // and camera are all there.
    if (!input || !brush || !camera) return;
    std::vector<engine::Vector3>& points = input->Points();
    if (points.empty()) return;
    Paintable* surface = input->PointsPaintable();
    if (!surface || !surface->Buffer()) {
        points.clear();  // their surface is gone: there is nothing to paint on
        return;
    }
    const engine::Texture2D& buffer = *surface->Buffer();
    _screenAspect = static_cast<float>(engine::Screen::width()) /
                    static_cast<float>(std::max(1, engine::Screen::height()));
    _bufferAspect =
        static_cast<float>(buffer.width()) / static_cast<float>(std::max(1, buffer.height()));
    // A 1600 x 900 screen over a 1000 x 1000 buffer gives 1.778 / 1 = 1.778.
    _finalAspect = _screenAspect / _bufferAspect;
    const float bs = brush->brushScale;
    // The x stretch cancels the squeeze of a wide view into the buffer. With the 1.778 above,
    // brushScale 2 and a view 10 units high of the screen's aspect, the scale is 0.267 x 0.15 and
    // _toPixels is 56.25 x 100, so an unrotated stamp gets 15 pixels per sprite unit both ways.
    _stampScale = {bs * _finalAspect * ScaleFactor, bs * ScaleFactor, ScaleFactor};

    // The render camera's view spans the buffer: world units to buffer pixels.
    const float viewH = 2 * camera->orthographicSize(), viewW = viewH * camera->aspect();
    _toPixels = {static_cast<float>(buffer.width()) / viewW,
                 static_cast<float>(buffer.height()) / viewH};
    _viewSize = {viewW, viewH};
    BufferPainter painter(*surface);
    for (const engine::Vector3& p : points) DrawPoint(painter, p);
    // Emptied only after the whole batch, so a second call in the same frame finds nothing to draw
    // twice.
    points.clear();
}

// Applies the stamp's scale, then the rotation, then the pixel factors. The order matters because
// both the scale and the factors can differ between x and y. Without rotation only the first and
// last entries are not zero.
StampMask::Map RenderingController::MapFor(engine::Vector2 scale) const {
    const float a = brushController->brushRotation * DegToRad;
    const float c = std::cos(a), s = std::sin(a);
    return {_toPixels.x * c * scale.x, -_toPixels.x * s * scale.y, _toPixels.y * s * scale.x,
            _toPixels.y * c * scale.y};
}

const StampMask& RenderingController::MaskFor(MaskSet& cache, const engine::Sprite& sprite,
                                              engine::Vector2 scale, engine::Vector2 at, int& cx,
                                              int& cy) {
    // The centre, to a quarter of a pixel: its pixel and the place within it.
    const float qx = std::round(at.x * 4) / 4, qy = std::round(at.y * 4) / 4;
    // floor keeps the remainder in 0 to 0.75 for negative places too: -0.3 rounds to -0.25, giving
    // pixel -1 and remainder 0.75.
    cx = static_cast<int>(std::floor(qx));
    cy = static_cast<int>(std::floor(qy));
    const float dx = qx - static_cast<float>(cx), dy = qy - static_cast<float>(cy);
    // One slot for each pair of quarter steps: dx 0.25 and dy 0.5 give 1 + 4 x 2 = 9, and the
    // largest, 0.75 twice, gives 15.
    StampMask& mask = cache[static_cast<size_t>(dx * 4) + 4 * static_cast<size_t>(dy * 4)];
    const StampMask::Map map = MapFor(scale);
    // Stroke, Marker, Eraser and Mirror share one set, so a slot may hold a mask of another size
    // or rotation and must be checked before use.
    if (!mask.Matches(sprite, map, dx, dy)) mask.Build(sprite, map, dx, dy);
    return mask;
}

// The view's centre (0, 0) lands in the middle of the buffer: in a view 10 units high over 1000
// pixels, y = 2.5 gives 0.75 x 10 x 100 = 750.
engine::Vector2 RenderingController::PixelOf(engine::Vector2 at) const {
    return {(at.x / _viewSize.x + 0.5f) * _viewSize.x * _toPixels.x,
            (at.y / _viewSize.y + 0.5f) * _viewSize.y * _toPixels.y};
}

void RenderingController::Stamp(BufferPainter& painter, MaskSet& masks,
                                const engine::Sprite& sprite, engine::Vector3 at,
                                engine::Vector3 scale, engine::Color colour, bool erase) {
    _trs = engine::Affine2D::TRS(at.XY(), brushController->brushRotation, scale.XY());
    int cx = 0, cy = 0;
    const StampMask& mask = MaskFor(masks, sprite, scale.XY(), PixelOf(at.XY()), cx, cy);
    // Erasing takes no colour, so it does not advance the rainbow either.
    if (erase)
        painter.Erase(mask, cx, cy);
    else
        painter.Stamp(mask, cx, cy, engine::Color32::From(StampColour(colour)));
}

// Each call moves the hue on, so call it once per stamp. Ten spray dots move it by 10 / 120 of a
// turn. The Pattern and Fill brushes do not ask here and keep the brush colour.
engine::Color RenderingController::StampColour(engine::Color colour) {
    if (!brushController->rainbow) return colour;
    // Rainbow paint walks round the hues, a full turn every RainbowStamps stamps.
    _rainbowHue += 1.0f / RainbowStamps;
    if (_rainbowHue >= 1) _rainbowHue -= 1;
    return engine::Color::HSVToRGB(_rainbowHue, 0.85f, 1, 1);
}

void RenderingController::DrawPoint(BufferPainter& painter, engine::Vector3 p) {
    BrushController& brush = *brushController;
    const engine::Vector3 s = _stampScale;
    const std::shared_ptr<engine::Sprite>& shape = brush.brushTexture;
    switch (brush.brushType) {
        case BrushType::Stroke:
        case BrushType::Marker:
        case BrushType::Eraser: {
            // Without a picture or a mesh the point draws nothing, yet it still leaves the queue.
            if (!shape || !brush.BrushMesh()) return;
            const bool eraser = brush.brushType == BrushType::Eraser;
            // The width is halved before MapFor rotates, so the narrow side turns with the brush.
            const engine::Vector3 scale =
                brush.brushType == BrushType::Marker ? engine::Vector3{s.x * 0.5f, s.y, s.z} : s;
            Stamp(painter, _brushMask, *shape, p, scale, brush.brushColor, eraser);
            return;
        }
        case BrushType::Spray: {
            if (!shape || !brush.BrushMesh()) return;
            for (int i = 0; i < 10; ++i) {
                const engine::Vector2 c = engine::Random::InsideUnitCircle();
                const engine::Vector3 at{p.x + c.x * _finalAspect * brush.brushScale,
                                         p.y + c.y * brush.brushScale, p.z};
                // Dots have their own mask set; sharing _brushMask would make the two sizes push
                // each other out.
                Stamp(painter, _dotMask, *shape, at, s * 0.1f, brush.brushColor, false);
            }
            return;
        }
        case BrushType::Pattern: {
            const std::shared_ptr<engine::Sprite>& tile = brush.patternTexture;
            const engine::Texture2D* tex =
                tile && tile->texture() ? tile->texture()->asTexture2D() : nullptr;
            if (!tex || !brush.PatternMesh()) return;
            int cx = 0, cy = 0;
            const StampMask& mask = MaskFor(_patternMask, *tile, s.XY(), PixelOf(p.XY()), cx, cy);
            _trs = engine::Affine2D::TRS(p.XY(), brush.brushRotation, s.XY());
            // The pattern is anchored to the render view, x divided by the
            // stamp's stretch so that its tiles stay square; patternScale
            // tiles per world unit.
            const float k = brush.patternScale;
            const float sx = _finalAspect != 0 ? 1 / _finalAspect : 1;
            const int tw = tex->width(), th = tex->height();
            const std::vector<engine::Color32>& texels = tex->GetPixels32();
            const float bw = _viewSize.x * _toPixels.x, bh = _viewSize.y * _toPixels.y;
            // Goes from a buffer pixel's centre to the view and then to a texel. The stamp's
            // position plays no part, so overlapping stamps show the same tiles in line.
            auto alphaAt = [&](int x, int y) {
                const float wx = ((static_cast<float>(x) + 0.5f) / bw - 0.5f) * _viewSize.x;
                const float wy = ((static_cast<float>(y) + 0.5f) / bh - 0.5f) * _viewSize.y;
                const float u = wx * sx * k, v = wy * k;
                // Subtracting the floor repeats the tile on the negative side too: u = -0.25 reads
                // at 0.75.
                const float fu = u - std::floor(u), fv = v - std::floor(v);
                // For a tiny negative u the fraction can round up to 1, which would index one past
                // the last texel.
                const int tx = std::min(tw - 1, static_cast<int>(fu * static_cast<float>(tw)));
                const int ty = std::min(th - 1, static_cast<int>(fv * static_cast<float>(th)));
                return static_cast<int>(texels[static_cast<size_t>(ty) * static_cast<size_t>(tw) +
                                               static_cast<size_t>(tx)]
                                            .a);
            };
            painter.StampPattern(mask, cx, cy, engine::Color32::From(brush.brushColor), alphaAt);
            return;
        }
        case BrushType::Mirror: {
            if (!shape || !brush.BrushMesh()) return;
            float angle = 0;
            // Six lines give 60 degrees between copies. With zero the loop below does not run and
            // nothing is drawn.
            const float stepAngle =
                brush.lineCount != 0 ? 360.0f / static_cast<float>(brush.lineCount) : 0;
            for (int k = 0; k < brush.lineCount; ++k) {
                // Copies beyond the end of lineColors fall back to the brush colour: with four
                // colours and six lines, copies 4 and 5 do.
                const bool own =
                    brush.useMultipleColors && k < static_cast<int>(brush.lineColors.size());
                const engine::Vector2 at = RotateVector(p.XY(), angle);
                Stamp(painter, _brushMask, *shape, {at.x, at.y, 0}, s,
                      own ? brush.lineColors[static_cast<size_t>(k)] : brush.brushColor, false);
                angle += stepAngle;
            }
            return;
        }
        case BrushType::Fill:
            painter.Fill(engine::Color32::From(brush.brushColor));
            return;
        case BrushType::Clear:
            painter.Clear();
            return;
        case BrushType::Bucket: {
            // floor turns -0.3 into -1, off the picture, where a plain cast would give 0 and fill
            // from the edge.
            const engine::Vector2 px = PixelOf(p.XY());
            painter.FillRegion(static_cast<int>(std::floor(px.x)),
                               static_cast<int>(std::floor(px.y)),
                               engine::Color32::From(StampColour(brush.brushColor)));
            return;
        }
    }
}

}  // namespace colouring
