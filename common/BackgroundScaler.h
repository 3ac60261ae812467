// Scales its own object, once on its first frame, so that an object one
// world unit square covers exactly the main camera's view at the screen's
// aspect. The z scale becomes 0.
#pragma once

#include "engine/core/Component.h"

/// Stretches a unit-square background over the camera's view.
class BackgroundScaler final : public engine::ComponentOf<BackgroundScaler> {
public:
    /// Sets the local scale to (2 o W / H, 2 o, 0): o the main camera's
    /// orthographic size, W x H the screen in pixels.
    void Start() override;
    std::string TypeName() const override { return "BackgroundScaler"; }
};
