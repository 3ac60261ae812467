// A button: a click (press and release on it without dragging away) calls
// its onClick listeners while it is interactable; it shows a darker tint
// while held and a faded one when not interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

/// A clickable control.
class Button final : public ComponentOf<Button, Selectable> {
public:
    Button() = default;
    Button(const Button&) = default;

    /// Listeners called on every click.
    UIEvent<> onClick;

    /// Clicks the button from code (bots, keyboard): as a pointer click,
    /// only while interactable and enabled.
    void Press();
    std::string TypeName() const override { return "Button"; }

protected:
    void Clicked() override { onClick.Invoke(); }
};

}  // namespace engine::ui
