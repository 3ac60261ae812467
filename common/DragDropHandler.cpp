/*
 * Sorts presses into taps and drags with three flags. The pointer handlers only record the press
 * and its end, and Update decides between tap and drag once Delay has passed, so both outcomes
 * start from the frame step. From then on Follow runs each frame until the release or until the
 * component is disabled.
 */
#include "common/DragDropHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"

void DragDropHandler::Start() {
    _camera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void DragDropHandler::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    if (!isActiveAndEnabled()) return;
    _clickTime = engine::Time::timeAsDouble();
    _objTouched = true;
    _check = true;
    _originalPos = transform().localPosition();
}

void DragDropHandler::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    if (!isActiveAndEnabled()) return;
    _objTouched = false;
    // A release before the decision only clears _objTouched; Update reports the tap later.
    if (_dragStatus) {
        DragDrop();
        _dragStatus = false;
    }
}

void DragDropHandler::DragDrop() {
    OnCompleteDrag.Invoke(&gameObject(), _originalPos);
}

void DragDropHandler::Clicked() {
    OnClick.Invoke(&gameObject());
}

void DragDropHandler::Update() {
    // Clearing _check makes this run once per press. Pressed at 10.00 and released at 10.04, the
    // first frame past 10.10 finds _objTouched false and reports a tap; still held, it starts a
    // drag.
    if (_check && engine::Time::timeAsDouble() - _clickTime > Delay) {
        _check = false;
        if (_objTouched) {
            _dragStatus = true;
            OnBeginDrag.Invoke(&gameObject(), _originalPos);
        } else {
            Clicked();
        }
    }
    // A callback above may have disabled or destroyed this component.
    if (_dragStatus && isActiveAndEnabled() && !isDestroyRequested()) Follow();
}

void DragDropHandler::Follow() {
    if (!_camera) _camera = engine::Ref<engine::Camera>(engine::Camera::main());
    engine::Camera* camera = _camera.get();
    if (!camera) {
        // Follow runs every frame of a drag, so the flag keeps a missing camera to one error line.
        if (!_reportedNoCamera) {
            engine::Debug::LogError("DragDropHandler on '" + name() +
                                    "': no main camera to follow the finger with");
            _reportedNoCamera = true;
        }
        return;
    }
    engine::Vector3 pointer = engine::Input::mousePosition();
    engine::Vector3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    // The piece keeps its own z, so dragging does not change its depth.
    const engine::Vector3 target{world.x, world.y, transform().position().z};
    if (!OnDrag.Empty()) {
        OnDrag.Invoke(&gameObject(), target);
    } else {
        transform().SetPosition(target);
    }
}

void DragDropHandler::OnEnable() {
    for (engine::Collider2D* c : gameObject().GetComponents<engine::Collider2D>())
        c->SetPointerArea(true, MinGrabSize);
}

void DragDropHandler::OnDisable() {
    // Without this reset, a press left undecided would be reported as a tap or drag on the first
    // frame after enabling again.
    _objTouched = false;
    _check = false;
    _dragStatus = false;
    for (engine::Collider2D* c : gameObject().GetComponents<engine::Collider2D>())
        c->SetPointerArea(false);
}
