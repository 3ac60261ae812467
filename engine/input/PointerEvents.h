// Pointer events delivered by the event system (EventSystem.h) to the
// components of the object under the pointer: interface elements first, then
// 2D colliders when the camera carries a Physics2DRaycaster. A component
// receives an event by deriving from the matching handler interface.
//
// Down goes to the top-most hit; Up goes to the object that got the Down
// (wherever the pointer is then); Click follows Up when the pointer is
// released over the same object that got the Down.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

/// What the event system knows about one pointer event.
struct PointerEventData {
    Vector2 position;              ///< screen pixels, origin bottom-left, y up
    Vector2 pressPosition;         ///< where the press began, screen pixels
    Vector3 worldPosition;         ///< the hit point in world space (colliders)
    Ref<GameObject> pointerPress;  ///< object that got the down
    int pointerId = 0;             ///< -1 mouse, 0.. touches
};

/// Receives pointer-down on its object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
/// Receives pointer-up on the object that got the down.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
/// Receives a click: down and up on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
/// Receives drag movement while the pointer is held after a down on it.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
/// Receives pointer movement onto and off the object.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
/// Receives mouse-wheel scrolling over the object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData, Vector2 delta) = 0;
};

}  // namespace engine
