// Reports taps on a game piece: a press and a release on the same object,
// delivered by the event system through the piece's 2D collider.
// Switching the collider off (DisableClick) silences every input component
// on the piece until EnableClick.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/Collider2D.h"

/// Tap input of one piece.
class ClickHandler final : public engine::ComponentOf<ClickHandler>,
                           public engine::IPointerClickHandler {
public:
    /// For each tap: (piece).
    engine::Event<engine::GameObject*> OnClick;

    ClickHandler() = default;
    /// Clones start with no subscribers (games subscribe at run time).
    ClickHandler(const ClickHandler& o) : ComponentOf(o), _collider2D(o._collider2D) {}

    /// Looks up the piece's own 2D collider.
    void Awake() override;
    /// Replaces every subscriber of OnClick by this one (held for as long as
    /// owner lives, when given).
    void SetAction(std::function<void(engine::GameObject*)> onclick,
                   engine::Component* owner = nullptr);
    /// Removes every subscriber of OnClick; taps then do nothing.
    void RemoveAction();
    /// Fires OnClick(piece).
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Switches the piece's collider on: it takes pointer events again.
    void EnableClick();
    /// Switches the piece's collider off: it takes no pointer events at all.
    void DisableClick();
    std::string TypeName() const override { return "ClickHandler"; }

private:
    void SetColliderEnabled(bool on);
    engine::Ref<engine::Collider2D> _collider2D;
};
