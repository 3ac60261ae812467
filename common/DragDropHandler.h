// Turns presses on a game piece into a tap or a drag. A piece is an object
// with a 2D collider; the event system delivers pointer down and up inside
// that collider to this component.
//
// A press held past Delay (0.1 s of game time) becomes a drag: OnBeginDrag
// fires once, then every frame the piece follows the finger (or, when OnDrag
// has subscribers, they get the finger's world position and move the piece
// themselves), and the release fires OnCompleteDrag. A press released
// before that is a tap: OnClick fires on the first frame after Delay has
// passed since the press, not at the release. OnBeginDrag and OnCompleteDrag
// pass the piece's local position at the press, so a game can send a wrongly
// dropped piece back to where it was picked up.
//
// While enabled it gives the colliders on its object a pointer area (see
// Collider2D::SetPointerArea): a press anywhere over the piece's convex hull,
// and at least MinGrabSize across for a thin piece, picks it up; a press on
// a neighbour's outline stays the neighbour's.
//
// Callbacks are lists of subscribers called in the order they were added; a
// subscriber given an owner component is dropped once the owner is gone.
// A disabled component takes no pointer events and runs no per-frame step;
// disabling it also forgets a press in progress (without callbacks).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Camera.h"

/// Tap-or-drag input of one piece.
class DragDropHandler final : public engine::ComponentOf<DragDropHandler>,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
public:
    /// Seconds a press must be held to become a drag.
    static constexpr float Delay = 0.1f;
    /// The least width of a piece's pointer area, world units: 48 screen
    /// pixels of the 1280 x 720 view a game is laid out for (25.6 units wide).
    static constexpr float MinGrabSize = 0.96f;

    /// Once, when a held press becomes a drag: (piece, local position at the press).
    engine::Event<engine::GameObject*, engine::Vector3> OnBeginDrag;
    /// Every frame of a drag: (piece, finger's world x and y with the piece's z).
    /// With no subscriber the component moves the piece there itself.
    engine::Event<engine::GameObject*, engine::Vector3> OnDrag;
    /// At the release after a drag: (piece, local position at the press).
    engine::Event<engine::GameObject*, engine::Vector3> OnCompleteDrag;
    /// For a short tap: (piece).
    engine::Event<engine::GameObject*> OnClick;

    DragDropHandler() = default;
    /// Clones start idle and with no subscribers (games subscribe at run time).
    DragDropHandler(const DragDropHandler& o) : ComponentOf(o) {}

    /// Starts a press: remembers the game time and the piece's local position.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Ends a press; after a drag fires OnCompleteDrag.
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// Fires OnCompleteDrag(piece, local position at the press).
    void DragDrop();
    /// Fires OnClick(piece).
    void Clicked();

    /// Takes the scene's main camera.
    void Start() override;
    /// The tap-or-drag decision, then the following of the finger.
    void Update() override;
    /// Gives the object's colliders their pointer area.
    void OnEnable() override;
    /// Forgets a press in progress; takes the pointer area away.
    void OnDisable() override;
    std::string TypeName() const override { return "DragDropHandler"; }

    /// The pointer is down on the piece.
    bool isTouched() const { return _objTouched; }
    /// A press waits for the tap-or-drag decision.
    bool isDeciding() const { return _check; }
    /// A drag is in progress.
    bool isDragging() const { return _dragStatus; }
    /// The piece's local position at the last press.
    engine::Vector3 originalPosition() const { return _originalPos; }

private:
    void Follow();

    bool _objTouched = false;
    bool _check = false;
    bool _dragStatus = false;
    engine::Vector3 _originalPos;
    double _clickTime = 0;  // game time of the press, seconds
    engine::Ref<engine::Camera> _camera;
    bool _reportedNoCamera = false;
};
