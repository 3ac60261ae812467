// The rectangle of an interface element, placed relative to its parent's
// rectangle by anchors, a pivot, an anchored position and a size delta (all
// in canvas units).
//
//   size              = (anchorMax - anchorMin) * parent size + sizeDelta
//   rect (local)      = x, y = -pivot * size; width, height = size
//   anchor reference  = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//   localPosition.xy  = anchor reference + anchoredPosition
//
// The element's Transform stays the one truth for where it is: the
// rectangle keeps the local position in step with the anchored position
// (also when the parent's size changes), and when other code moves the
// Transform (a move tween, SetPosition) the anchored position follows. So
// world positions of interface objects are meaningful: screen pixels under
// an overlay canvas, world units under a camera or world-space canvas.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;

/// Axis of a rectangle.
enum class Axis { Horizontal, Vertical };

/// Placement and size of an interface element. One per object.
class RectTransform final : public ComponentOf<RectTransform> {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    /// Lower-left anchor, fractions of the parent (default 0.5, 0.5).
    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    /// Upper-right anchor, fractions of the parent (default 0.5, 0.5).
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    /// Both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max);
    /// Point of the rectangle that the anchored position places, normalised (default centre).
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    /// Pivot offset from the anchor reference, canvas units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    /// Size beyond what the anchors span, canvas units (default 100, 100).
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 s);
    /// Sets the size along an axis, keeping the anchors (the size delta absorbs it).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Lower-left corner relative to the lower-left anchor, canvas units.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor, canvas units.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    /// Makes the element fill its parent (anchors 0-1, no offsets).
    void Stretch();

    /// The rectangle in the element's own space (origin at the pivot), canvas units.
    Rect rect() const;
    /// Its size, canvas units.
    Vector2 size() const;
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    /// Axis-aligned world box of the corners.
    Rect worldRect() const;

    /// The parent's rectangle, or null at the top of the interface tree.
    RectTransform* parentRect() const;
    /// The canvas the element belongs to (nearest canvas on it or above), or null.
    Canvas* canvas() const;

    /// Maps a screen point (pixels, origin bottom-left) into the element's
    /// own space; false when the element is on no canvas (or a world-space
    /// canvas with no camera to see it).
    static bool ScreenPointToLocalPoint(const RectTransform& rect, Vector2 screen, Vector2& local);
    /// True when the screen point lies inside the element's rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);

    /// Brings the Transform in step now (layout does it every frame; getters do it on demand).
    void Refresh() const { Sync(); }
    /// Canvas-driven roots are placed by their canvas, not by anchors (engine internals).
    void SetDrivenByCanvas(bool driven);
    bool drivenByCanvas() const { return _driven; }

    void Awake() override;
    std::string TypeName() const override { return "RectTransform"; }

private:
    Vector2 AnchorReference() const;
    void Sync() const;
    void Apply() const;
    /// Apply after a setter changed a value, and tell the layout.
    void ApplyChange();
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    mutable Vector2 _anchored{0, 0};
    mutable Vector3 _lastLocal{};
    mutable bool _synced = false;
    bool _driven = false;
};

}  // namespace engine::ui
