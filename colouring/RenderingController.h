// Brush rendering: once the render camera has drawn its frame, the queued
// stamp points are stamped into the paint buffer of the surface they were
// made on, through the render camera's view (which spans the buffer), with
// the current brush. Stamps are painted on the CPU (BufferPainter): each is
// the brush picture's coverage resampled once per stroke for its size and
// rotation (StampMask), the same pixels its traced mesh would cover.
//
// What each brush kind draws at a point P, with S the stamp scale
// (brushScale x finalAspect x 0.075, brushScale x 0.075, 0.075):
//   Stroke   the brush mesh at P, scale S, brush colour, blend op 0 (add)
//   Marker   as Stroke with half the width (S.x x 0.5)
//   Spray    ten dots of scale S x 0.1 scattered over an ellipse around P
//            (radius brushScale in y, brushScale x finalAspect in x)
//   Pattern  the pattern mesh at P, scale S, pattern material, brush colour,
//            "_BrushScale" (1, finalAspect, 0, 0); its blend as configured
//   Fill     the whole buffer cleared to the brush colour
//   Mirror   lineCount copies, copy k at P turned about the picture's centre
//            by k x 360 / lineCount degrees (z = 0), colour lineColors[k]
//            when multiple colours are on
//   Eraser   the brush mesh at P, opaque black, blend op 2 (reverse subtract)
//   Clear    the whole buffer cleared to transparent
//   Bucket   the region under P closed in by the picture's line art (RegionFill)
// With rainbow paint on, each stamp takes the next hue instead of the brush colour.
// Paint covers what is under it (straight alpha "over"); the eraser takes
// the stamp's coverage away from the buffer's alpha.
#pragma once

#include <array>

#include "colouring/StampMask.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace colouring {

class BrushController;
class BufferPainter;
class InputController;
class Paintable;

/// Draws the queued stamps into the active surface's buffer.
class RenderingController final : public engine::ComponentOf<RenderingController>,
                                  public engine::ICameraPostRender {
public:
    /// Source of the surface and the points (this object's when unset).
    engine::Ref<InputController> inputController;
    /// Source of the brush state (the scene's when unset).
    engine::Ref<BrushController> brushController;
    /// Base stamp size.
    static constexpr float ScaleFactor = 0.075f;

    RenderingController() = default;
    RenderingController(const RenderingController&) = default;

    /// v turned counter-clockwise by angle degrees.
    static engine::Vector2 RotateVector(engine::Vector2 v, float angle);

    /// Stamps every queued point into the buffer of the surface it was made
    /// on and empties the queue; with no surface nothing is drawn.
    void DrawQueued();

    /// Transform of the last stamp drawn.
    const engine::Affine2D& trs() const { return _trs; }
    /// Screen width over height, buffer width over height, and their ratio,
    /// as of the last drawing step.
    float screenAspect() const { return _screenAspect; }
    float bufferAspect() const { return _bufferAspect; }
    float finalAspect() const { return _finalAspect; }
    /// The stamp scale S of the last drawing step.
    engine::Vector3 stampScale() const { return _stampScale; }

    void Start() override;
    void OnPostRender(engine::Camera& camera) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "RenderingController"; }

private:
    // The linear map of a stamp of the scale from sprite units to buffer pixels.
    StampMask::Map MapFor(engine::Vector2 scale) const;
    // Masks of one brush picture and size, one per quarter-pixel placement.
    using MaskSet = std::array<StampMask, 16>;
    // The cached mask for a stamp centred at the buffer pixel `at`
    // (fractional), rebuilt when the sprite or the map changed; cx, cy
    // become its centre pixel.
    const StampMask& MaskFor(MaskSet& cache, const engine::Sprite& sprite, engine::Vector2 scale,
                             engine::Vector2 at, int& cx, int& cy);
    // The buffer pixel (fractional) of a render-view point.
    engine::Vector2 PixelOf(engine::Vector2 at) const;
    void Stamp(BufferPainter& painter, MaskSet& masks, const engine::Sprite& sprite,
               engine::Vector3 at, engine::Vector3 scale, engine::Color colour, bool erase);
    void DrawPoint(BufferPainter& painter, engine::Vector3 p);
    // The colour of the next stamp: the brush's, or the next of the rainbow.
    engine::Color StampColour(engine::Color colour);
    static constexpr float RainbowStamps = 120;
    float _rainbowHue = 0;
    MaskSet _brushMask, _dotMask, _patternMask;
    engine::Vector2 _toPixels{1, 1};  // buffer pixels per world unit of the render view
    engine::Vector2 _viewSize{1, 1};  // the render view, world units
    engine::Affine2D _trs;
    float _screenAspect = 1, _bufferAspect = 1, _finalAspect = 1;
    engine::Vector3 _stampScale{};
    engine::Ref<engine::Camera> _camera;
};

}  // namespace colouring
