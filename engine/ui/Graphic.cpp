/*
 * Gives drawable elements their rectangle, canvas lookup, tinted colour and hit test, looking
 * components up on each call instead of caching them.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Color Graphic::DrawColor() const {
    // Alpha multiplies too: a colour alpha of 0.5 under a tint alpha of 0.5 draws at 0.25.
    return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

bool Graphic::HitsScreenPoint(Vector2 screen) const {
    const RectTransform* rt = rectTransform();
    return rt && RectTransform::RectangleContainsScreenPoint(*rt, screen);
}

}  // namespace engine::ui
