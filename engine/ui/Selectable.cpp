/*
 * Tracks one press from down to release and shows it as a tint. OnPointerDown starts the press;
 * OnDrag may turn it into a drag, which then goes to a parent handler. The drag flag outlives
 * OnPointerUp, so release and click handling both see it, and the next OnPointerDown clears it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
// The nearest handler of the interface on a parent of the object (not on the object).
template <class I>
I* ParentHandler(const GameObject& go) {
    // Handlers that are inactive or disabled are passed over and the search goes on upwards.
    for (Transform* p = go.transform().parent(); p; p = p->parent())
        for (Component* c : p->gameObject().components())
            if (auto* h = dynamic_cast<I*>(c); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

// The comparison is strict: a move of exactly 10 pixels is still a click, 10.5 is not.
bool MovedTooFar(const PointerEventData& e) {
    return Vector2::Distance(e.position, e.pressPosition) > Selectable::DragThresholdPixels;
}
}  // namespace

// The press and drag flags are not copied, so a copy of a held control starts released.
Selectable::Selectable(const Selectable& o)
    : Component(o), _interactable(o._interactable), _colors(o._colors), _target(o._target) {}

void Selectable::Awake() {
    if (!_target) _target = Ref<Graphic>(gameObject().GetComponent<Graphic>());
    UpdateTint();
}

void Selectable::OnEnable() {
    _pressed = false;
    UpdateTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    UpdateTint();
}

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    if (!on) _pressed = false;
    UpdateTint();
}

Graphic* Selectable::targetGraphic() const {
    return _target.get();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // Clears the state tint from the old graphic, which would otherwise keep it.
    if (Graphic* old = _target.get()) old->SetTint(Color::white());
    _target = Ref<Graphic>(g);
    UpdateTint();
}

void Selectable::SetColors(const ColorBlock& c) {
    _colors = c;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* g = _target.get();
    if (!g) return;
    // Disabled is tested first, so it wins over pressed.
    if (!_interactable)
        g->SetTint(_colors.disabledColor);
    else if (_pressed)
        g->SetTint(_colors.pressedColor);
    else
        g->SetTint(_colors.normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
    _dragging = false;
    if (!_interactable || !isActiveAndEnabled()) return;
    _pressed = true;
    UpdateTint();
}

void Selectable::OnDrag(PointerEventData& e) {
    // Once set, the drag holds even if the pointer returns within the threshold.
    if (!_dragging && MovedTooFar(e)) {
        _dragging = true;
        _pressed = false;
        UpdateTint();
    }
    // The event that crosses the threshold is passed on too. The parent gets no OnPointerDown from
    // here.
    if (_dragging)
        if (IDragHandler* h = ParentHandler<IDragHandler>(gameObject())) h->OnDrag(e);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    _pressed = false;
    UpdateTint();
    if (_dragging)
        if (IPointerUpHandler* h = ParentHandler<IPointerUpHandler>(gameObject()))
            h->OnPointerUp(e);
}

void Selectable::OnPointerClick(PointerEventData& e) {
    // The distance is tested again in case the pointer moved without an OnDrag call.
    if (_dragging || MovedTooFar(e)) return;
    if (_interactable && isActiveAndEnabled()) Clicked();
}

void Selectable::OnScroll(PointerEventData& e, Vector2 delta) {
    if (IScrollHandler* h = ParentHandler<IScrollHandler>(gameObject())) h->OnScroll(e, delta);
}

}  // namespace engine::ui
