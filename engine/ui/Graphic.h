// Base of the interface elements that draw (Image, RawImage, Text): a
// colour with alpha, whether the element takes pointer events
// (raycastTarget), and the tint that buttons and toggles lay over the colour
// while pressed or disabled (it multiplies the colour when drawing, so the
// colour read back, animated or tweened stays the one set).
//
// An element draws inside its RectTransform's rectangle; one is added when
// the element is created on an object that has none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
namespace detail {
struct DrawContext;
}
}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;

/// An interface element that draws.
class Graphic : public Component {
public:
    /// Colour, alpha included (default white).
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// Whether pointer events stop at this element (default true).
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    /// Transition tint multiplied with the colour (buttons and toggles set it).
    Color tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    /// The element's rectangle (null only on a template without one).
    RectTransform* rectTransform() const;
    /// The canvas the element belongs to, or null.
    Canvas* canvas() const;

    /// True when the screen point (pixels, origin bottom-left) hits the
    /// element's rectangle (masks are the caller's business).
    bool HitsScreenPoint(Vector2 screen) const;

    void Awake() override;
    /// Draws the element (engine internals; the canvas calls it in tree order).
    virtual void DrawUi(detail::DrawContext& context) = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic& o) = default;
    /// Colour times tint.
    Color DrawColor() const;

private:
    Color _color = Color::white();
    Color _tint = Color::white();
    bool _raycastTarget = true;
};

}  // namespace engine::ui
