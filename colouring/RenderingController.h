// Brush rendering: once the render camera has drawn its frame, the queued
// stamp points are stamped into the paint buffer of the surface they were
// made on, through the render camera's view, with the current brush. All
// painting happens on the graphics device.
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
// The brush material's "add" blend is its own blend mode (alpha blending by
// default), so paint covers what is under it; reverse subtract takes the
// stamp's alpha away from the buffer.
#pragma once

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
    void Stamp(const engine::Mesh& mesh, const engine::Material& material, engine::Vector3 at,
               engine::Vector3 scale);
    void DrawPoint(engine::Vector3 p);
    engine::Affine2D _trs;
    float _screenAspect = 1, _bufferAspect = 1, _finalAspect = 1;
    engine::Vector3 _stampScale{};
    engine::Ref<engine::Camera> _camera;
};

}  // namespace colouring
