// Internal: the background fitting shared by the two BackgroundScale components.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace common_detail {

/// Sets the camera's aspect to the screen's and scales the background so
/// that its sprite spans the camera's full width; writes the four
/// information lines. Missing pieces (no camera, no sprite) are reported on
/// the error log and nothing is changed.
void FitBackgroundToCamera(engine::Camera* camera, engine::GameObject* backgroundImage,
                           const std::string& who);

}  // namespace common_detail
