/*
 * Passes pointer clicks on to the subscribers of OnClick, with the piece as argument, and switches
 * tapping on or off through the piece's collider.
 */
#include "common/ClickHandler.h"

#include "engine/core/Debug.h"

void ClickHandler::Awake() {
    _collider2D = engine::Ref<engine::Collider2D>(gameObject().GetComponent<engine::Collider2D>());
}

void ClickHandler::SetAction(std::function<void(engine::GameObject*)> onclick,
                             engine::Component* owner) {
    // Cleared before the check, so an empty function has the same effect as RemoveAction.
    OnClick.Clear();
    if (!onclick) return;
    if (owner) {
        OnClick.Subscribe(owner, std::move(onclick));
    } else {
        // Without an owner the callback stays until OnClick is cleared, so whatever it captures
        // must live that long.
        OnClick.Subscribe(std::move(onclick));
    }
}

void ClickHandler::RemoveAction() {
    OnClick.Clear();
}

void ClickHandler::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    if (!isActiveAndEnabled()) return;
    OnClick.Invoke(&gameObject());
}

void ClickHandler::EnableClick() {
    SetColliderEnabled(true);
}

void ClickHandler::DisableClick() {
    SetColliderEnabled(false);
}

void ClickHandler::SetColliderEnabled(bool on) {
    // Looks again while the reference is empty, which covers a call before Awake or a collider
    // added later.
    if (!_collider2D)
        _collider2D =
            engine::Ref<engine::Collider2D>(gameObject().GetComponent<engine::Collider2D>());
    engine::Collider2D* collider = _collider2D.get();
    if (!collider) {
        engine::Debug::LogError("ClickHandler on '" + name() +
                                "': the piece has no 2D collider to switch");
        return;
    }
    collider->SetEnabled(on);
}
