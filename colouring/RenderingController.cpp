#include "colouring/RenderingController.h"

#include <cmath>
#include <memory>

#include "colouring/BrushController.h"
#include "colouring/InputController.h"
#include "colouring/Paintable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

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
        input->drawPending = [self] {
            // A switched-off brush renderer draws nothing, now or at its hook.
            if (RenderingController* r = self.get(); r && r->isActiveAndEnabled()) r->DrawQueued();
        };
    }
}

void RenderingController::OnDestroy() {
    if (InputController* input = inputController.get()) input->drawPending = nullptr;
}

void RenderingController::OnPostRender(engine::Camera& /*camera*/) {
    DrawQueued();
}

void RenderingController::DrawQueued() {
    InputController* input = inputController.get();
    BrushController* brush = brushController.get();
    engine::Camera* camera = _camera.get();
    if (!input || !brush || !camera) return;
    std::vector<engine::Vector3>& points = input->Points();
    if (points.empty()) return;
    Paintable* surface = input->PointsPaintable();
    if (!surface || !surface->Buffer()) {
        points.clear();  // their surface is gone: there is nothing to paint on
        return;
    }
    const std::shared_ptr<engine::RenderTexture>& buffer = surface->Buffer();
    const std::shared_ptr<engine::RenderTexture> previous = engine::Graphics::activeRenderTarget();
    engine::Graphics::SetRenderTarget(buffer);
    engine::Graphics::SetView(*camera);

    _screenAspect = static_cast<float>(engine::Screen::width()) /
                    static_cast<float>(std::max(1, engine::Screen::height()));
    _bufferAspect =
        static_cast<float>(buffer->width()) / static_cast<float>(std::max(1, buffer->height()));
    _finalAspect = _screenAspect / _bufferAspect;
    const float bs = brush->brushScale;
    _stampScale = {bs * _finalAspect * ScaleFactor, bs * ScaleFactor, ScaleFactor};

    // The stamps of one step reach the device as few geometry calls.
    engine::Graphics::BeginBatch();
    for (const engine::Vector3& p : points) DrawPoint(p);
    engine::Graphics::EndBatch();
    points.clear();
    surface->MaskToPicture();

    engine::Graphics::SetRenderTarget(previous);
    engine::Graphics::ResetView();
}

void RenderingController::Stamp(const engine::Mesh& mesh, const engine::Material& material,
                                engine::Vector3 at, engine::Vector3 scale) {
    _trs = engine::Affine2D::TRS(at.XY(), brushController->brushRotation, scale.XY());
    engine::Graphics::DrawMesh(mesh, _trs, material);
}

void RenderingController::DrawPoint(engine::Vector3 p) {
    BrushController& brush = *brushController;
    const engine::Vector3 s = _stampScale;
    const std::shared_ptr<engine::Mesh>& mesh = brush.BrushMesh();
    engine::Material* mat = brush.brushMat.get();
    switch (brush.brushType) {
        case BrushType::Stroke:
        case BrushType::Marker:
        case BrushType::Eraser: {
            if (!mesh || !mat) return;
            const bool eraser = brush.brushType == BrushType::Eraser;
            mat->SetInt("_BlendOp", eraser ? 2 : 0);
            mat->SetColor("_BrushColor", eraser ? engine::Color::black() : brush.brushColor);
            const engine::Vector3 scale =
                brush.brushType == BrushType::Marker ? engine::Vector3{s.x * 0.5f, s.y, s.z} : s;
            Stamp(*mesh, *mat, p, scale);
            return;
        }
        case BrushType::Spray: {
            if (!mesh || !mat) return;
            mat->SetInt("_BlendOp", 0);
            mat->SetColor("_BrushColor", brush.brushColor);
            for (int i = 0; i < 10; ++i) {
                const engine::Vector2 c = engine::Random::InsideUnitCircle();
                const engine::Vector3 at{p.x + c.x * _finalAspect * brush.brushScale,
                                         p.y + c.y * brush.brushScale, p.z};
                Stamp(*mesh, *mat, at, s * 0.1f);
            }
            return;
        }
        case BrushType::Pattern: {
            engine::Material* pattern = brush.patternhMat.get();
            if (!brush.PatternMesh() || !pattern) return;
            pattern->SetColor("_BrushColor", brush.brushColor);
            pattern->SetVector("_BrushScale", {1, _finalAspect, 0, 0});
            Stamp(*brush.PatternMesh(), *pattern, p, s);
            return;
        }
        case BrushType::Mirror: {
            if (!mesh || !mat) return;
            mat->SetInt("_BlendOp", 0);
            float angle = 0;
            const float stepAngle =
                brush.lineCount != 0 ? 360.0f / static_cast<float>(brush.lineCount) : 0;
            for (int k = 0; k < brush.lineCount; ++k) {
                const bool own =
                    brush.useMultipleColors && k < static_cast<int>(brush.lineColors.size());
                mat->SetColor("_BrushColor",
                              own ? brush.lineColors[static_cast<size_t>(k)] : brush.brushColor);
                const engine::Vector2 at = RotateVector(p.XY(), angle);
                Stamp(*mesh, *mat, {at.x, at.y, 0}, s);
                angle += stepAngle;
            }
            return;
        }
        case BrushType::Fill:
        case BrushType::Clear:
            engine::Graphics::Clear(brush.brushType == BrushType::Fill ? brush.brushColor
                                                                       : engine::Color::clear());
            return;
    }
}

}  // namespace colouring
