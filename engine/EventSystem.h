// The event system: turns this frame's pointer input (Input.h) into pointer
// events (PointerEvents.h) on the object under the pointer. Interface
// elements are asked first (through the interface raycaster that the UI
// module installs; a full-screen blocker swallows everything); when no
// interface element is hit and the main camera carries a Physics2DRaycaster,
// the top-most 2D collider under the point gets the event.
#pragma once

#include <functional>

#include "engine/Math.h"

namespace engine {

class GameObject;

/// Delivers pointer events. Runs as an engine module at the start of each frame.
class EventSystem {
public:
    /// Installs the interface hit test: returns the top-most interface object
    /// that takes pointer events at the screen point (pixels, origin
    /// bottom-left), or null. Installed by the UI module.
    static void SetInterfaceRaycaster(std::function<GameObject*(Vector2 screenPixels)> raycaster);
};

}  // namespace engine
