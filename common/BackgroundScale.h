// Stretches a background sprite to the width of the camera's view, once, on
// its first frame: the camera takes the screen's aspect and the background
// the scale that makes its sprite (100 pixels per unit) span the camera's
// full width; its height follows its own proportions.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

/// Fits a background sprite to the main camera's width.
class BackgroundScale final : public engine::ComponentOf<BackgroundScale> {
public:
    /// The object whose SpriteRenderer shows the background (set in the scene).
    engine::Ref<engine::GameObject> backgroundImage;
    /// The scene's main camera, taken on the first frame.
    engine::Ref<engine::Camera> cam;

    /// Takes the main camera and fits the background (four information lines).
    void Start() override;
    std::string TypeName() const override { return "BackgroundScale"; }
};
