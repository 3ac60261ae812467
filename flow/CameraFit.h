// Keeps the whole play field of the game screen in view on any screen shape.
// The mini-games place their pieces for a 16:9 view of 25.6 × 14.4 world
// units (orthographic size 7.2). On a narrower screen (4:3 tablets) that
// size would cut the sides off, so the camera grows its orthographic size
// until the reference width fits; on wider screens (phones at 20:9) the
// height decides and the extra width shows more of the backgrounds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

/// Fits the camera on the same object to a minimum visible world size.
class CameraFit final : public engine::ComponentOf<CameraFit> {
public:
    /// The least visible world height, units (twice the 16:9 orthographic size).
    float minHeight = 14.4f;
    /// The least visible world width, units.
    float minWidth = 25.6f;

    /// Orthographic size that shows at least minWidth × minHeight at that aspect.
    static float FittedSize(float aspect, float minWidth, float minHeight);

    /// Fits the camera at once, so that the games' first frame sees the final view.
    void Awake() override;
    /// Fits again when the window changes shape.
    void Update() override;
    /// Before the games read the view in their frame.
    int ExecutionOrder() const override { return -100; }
    std::string TypeName() const override { return "CameraFit"; }

private:
    void Fit();

    engine::Ref<engine::Camera> _camera;
};
