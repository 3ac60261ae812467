/*
 * Moves a trace point from one end of a stroke to the other while the mouse button is held.
 * OnStartTrace creates the point and records which end to reach; Update then carries it, drops it,
 * or finishes the stroke through AlphabetPathHandler. An existing tracePoint marks a trace in
 * progress or finished, and isPatternComplete tells the two apart.
 */
#include "minigames/tracing/AlphabetTrace.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/tracing/AlphabetPathHandler.h"

namespace {

void SetSpriteEnabled(const engine::Ref<engine::GameObject>& object, bool on) {
    if (!object) return;
    if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(on);
}

engine::Collider2D* ColliderOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::Collider2D>() : nullptr;
}

}  // namespace

void AlphabetTrace::Start() {
    ShowEnds(true, true);
}

void AlphabetTrace::ShowEnds(bool point1On, bool point2On) {
    SetSpriteEnabled(point1, point1On);
    SetSpriteEnabled(point2, point2On);
}

void AlphabetTrace::DropTracePoint() {
    if (tracePoint) engine::Destroy(tracePoint.get());
    tracePoint.Reset();
    ShowEnds(true, true);
}

void AlphabetTrace::OnStartTrace(engine::GameObject* point) {
    if (tracePoint || !point) return;
    SetSpriteEnabled(point1, false);
    SetSpriteEnabled(point2, true);
    startPoint = engine::Ref<engine::GameObject>(point);
    // Anything other than point1 counts as the second end, so its trace aims for point1.
    endPoint = point == point1.get() ? point2 : point1;
    if (tracePointPrefab)
        tracePoint = engine::Ref<engine::GameObject>(
            engine::Instantiate(*tracePointPrefab, point->transform().position(), 0, &transform()));
}

void AlphabetTrace::Update() {
    // A finished trace stays as it is, wherever the finger goes next.
    if (!tracePoint || isPatternComplete) return;
    if (!engine::Input::GetMouseButton(0)) {
        DropTracePoint();
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    engine::Collider2D* path = ColliderOf(tracePath);
    engine::Collider2D* moving = ColliderOf(tracePoint);
    if (!camera || !path || !moving) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const engine::Vector2 w = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0}).XY();
    if (!path->OverlapPoint(w)) {
        DropTracePoint();
        return;
    }
    // The finger is on the stroke but the point is not in contact, so it waits this frame instead
    // of being dropped.
    if (!engine::Physics2D::IsTouching(*moving, *path)) return;
    tracePoint->transform().SetPosition({w.x, w.y, 0});
    engine::Collider2D* end = ColliderOf(endPoint);
    if (end && engine::Physics2D::IsTouching(*moving, *end)) {
        ShowEnds(false, false);
        if (AlphabetPathHandler* handler = AlphabetPathHandler::Instance()) handler->pathComplete();
        // As a sibling of this object, the finished point no longer moves or hides with it.
        tracePoint->transform().SetParent(transform().parent());
        // Stops Update from calling pathComplete again on later frames, which would skip strokes.
        isPatternComplete = true;
    }
}
