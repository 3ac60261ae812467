// The event system: turns this frame's pointer input (Input.h) into pointer
// events (PointerEvents.h) on the object under the pointer. Interface
// elements are asked first (through the interface raycaster that the UI
// module installs; a full-screen blocker swallows everything); when no
// interface element is hit and the main camera carries a Physics2DRaycaster,
// the top-most 2D collider under the point gets the event.
//
// Top-most among colliders: the one whose object's renderer has the higher
// sorting layer, then the higher sorting order; objects without a renderer
// count as the "Default" layer, order 0; then the smaller z (nearer the
// camera); then the later created.
//
// Pointer areas (Collider2D::SetPointerArea): a press on no outline of a
// collider with a pointer area, but inside one or more such areas, goes to
// the one whose outline is nearest (then the top-most), unless the
// top-most collider under the point has a pointer area itself or is drawn
// over that one. So a hollow or thin piece is picked up anywhere over its
// hull, while a press on a neighbour's outline stays the neighbour's.
//
// Each event goes to the hit object or, when it has no enabled component
// taking that event, to the nearest ancestor that has one. Every enabled
// component of that object that implements the handler interface receives
// it. Per pointer:
//   - Down: to the handler of pointer-down under the press (its object is
//     the press object; with no down handler, the click handler's object).
//   - Drag: every frame the pointer moves while held, once it has moved
//     dragThreshold() pixels from the press, to the drag handler found at
//     the press.
//   - Up: to the press object, wherever the pointer is now.
//   - Click: after Up, when the click handler under the release point is the
//     one found at the press (not for a cancelled touch).
//   - Scroll: the wheel, to the scroll handler under the mouse.
//   - Enter/Exit: the mouse moving onto and off objects; a touch enters at
//     its press and exits at its release.
// Handlers run inside the input step at the start of the frame, before the
// fixed steps and Update.
#pragma once

#include <functional>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

/// Delivers pointer events. Runs as an engine module at the start of each frame.
class EventSystem final : public EngineModule {
public:
    /// Hook order: right after the input module.
    static constexpr int HookOrder = -90;
    /// Default drag threshold, screen pixels.
    static constexpr float DefaultDragThreshold = 10;

    EventSystem() = default;
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The event system of the running engine, added when missing.
    static EventSystem& Instance();
    /// The event system of the running engine, or null (never adds one).
    static EventSystem* current();

    /// Installs the interface hit test: returns the top-most interface object
    /// that takes pointer events at the screen point (pixels, origin
    /// bottom-left), or null. Installed by the UI module; null removes it.
    static void SetInterfaceRaycaster(std::function<GameObject*(Vector2 screenPixels)> raycaster);

    /// The object pointer events at the screen point would go to before
    /// bubbling: the interface element hit, else the top-most collider under
    /// the main camera's Physics2DRaycaster, else null. `worldPoint`, when
    /// given, receives the point in the world under the pointer.
    static GameObject* RaycastScreen(Vector2 screenPixels, Vector3* worldPoint = nullptr);
    /// True when the interface raycaster finds an element at the screen point.
    static bool IsPointerOverInterface(Vector2 screenPixels);

    /// Pixels a held pointer must move from its press before drag events start.
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    /// The press object of a held pointer (-1 the mouse, else a finger), or null.
    static GameObject* pressedObject(int pointerId = -1);

    /// Delivers the pointer events of this frame's input.
    void BeginFrame() override;
    /// HookOrder.
    int Order() const override { return HookOrder; }

private:
    struct PointerState {
        Ref<GameObject> press;  // got the down (or owns the click handler)
        Ref<GameObject> click;  // click handler found at the press
        Ref<GameObject> drag;   // drag handler found at the press
        Ref<GameObject> hover;  // last entered object
        Vector2 pressPosition;
        bool pressed = false;
        bool dragging = false;
    };
    void Press(int pointerId, Vector2 position);
    void Move(int pointerId, Vector2 position);
    void Release(int pointerId, Vector2 position, bool cancelled);
    void Hover(PointerState& state, GameObject* target, Vector2 position, int pointerId);

    std::function<GameObject*(Vector2)> _interfaceRaycaster;
    std::map<int, PointerState> _pointers;
    float _dragThreshold = DefaultDragThreshold;
};

}  // namespace engine
