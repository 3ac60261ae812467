// Placed on the main camera's object, lets the event system (EventSystem.h)
// deliver pointer events to objects with 2D colliders: the top-most collider
// under the pointer gets them when no interface element is hit.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

/// Makes 2D colliders take pointer events through the camera it sits on.
class Physics2DRaycaster final : public ComponentOf<Physics2DRaycaster> {
public:
    Physics2DRaycaster() = default;
    Physics2DRaycaster(const Physics2DRaycaster&) = default;

    /// Layers whose colliders take pointer events (default every layer).
    uint32_t eventMask() const { return _eventMask; }
    void SetEventMask(uint32_t mask) { _eventMask = mask; }

private:
    uint32_t _eventMask = 0xFFFFFFFFu;
};

}  // namespace engine
