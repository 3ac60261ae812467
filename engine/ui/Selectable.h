// Base of the interface controls a child presses (Button, Toggle): the
// interactable switch, the colour tint of the target graphic (normal,
// pressed, disabled), and the pointer handling they share.
//
// A press that turns into a drag (the pointer moves more than
// DragThresholdPixels from where it went down) does not count as a click:
// the control lets go of it and passes the drag, the release and wheel
// scrolling on to the nearest parent that handles them, so buttons inside a
// scroll view scroll it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"

namespace engine::ui {

class Graphic;

/// Tints of a control's states, multiplied with its graphic's colour.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

/// A pressable interface control.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IDragHandler,
                   public IScrollHandler {
public:
    /// Distance a press may move and still be a click, screen pixels.
    static constexpr float DragThresholdPixels = 10;

    /// Whether the control reacts (a disabled one shows the disabled tint).
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    /// The graphic that shows the state tint (default: the one on the same object).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    /// The state tints.
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& c);
    /// True while held down (and not dragged away).
    bool isPressed() const { return _pressed; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e, Vector2 delta) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& o);
    /// A click that counts (interactable, enabled, not a drag).
    virtual void Clicked() = 0;
    /// Applies the tint of the current state.
    void UpdateTint();

private:
    bool _interactable = true;
    ColorBlock _colors;
    Ref<Graphic> _target;
    bool _pressed = false;
    bool _dragging = false;  // this press became a drag
};

}  // namespace engine::ui
