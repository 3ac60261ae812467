// The 2D ray caster that lets pointer events reach the pieces' colliders.
// Loaders of tap and drag games add one to the main camera's object on
// their first frame and remove it when they are destroyed.
#pragma once

#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

namespace minigames {

/// Adds a ray caster to the main camera's object (null, with one error
/// line, when there is no main camera).
engine::Ref<engine::Physics2DRaycaster> AddCameraRaycaster();
/// Destroys the ray caster if it still lives, and clears the ref.
void RemoveCameraRaycaster(engine::Ref<engine::Physics2DRaycaster>& raycaster);

}  // namespace minigames
