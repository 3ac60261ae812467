/*
 * Works out an element's size and place from its anchors, and keeps its Transform and its anchored
 * position in step. Sizes are not stored: each call computes them up the chain of parents. Before
 * a setter changes a value, Sync adopts a position that other code gave the Transform, while the
 * old anchors still hold; Apply then writes the position that follows from the new values. Both do
 * nothing while a canvas drives the element.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/ChangeStamp.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectTransform::Awake() {
    Sync();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

// Without a parent rectangle the parent size counts as 0, so the size delta alone is the size.
Vector2 RectTransform::size() const {
    const RectTransform* p = parentRect();
    const Vector2 ps = p ? p->size() : Vector2{0, 0};
    return {(_anchorMax.x - _anchorMin.x) * ps.x + _sizeDelta.x,
            (_anchorMax.y - _anchorMin.y) * ps.y + _sizeDelta.y};
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

// For a parent 200 wide with pivot 0.5, anchors 0 to 1 and an own pivot of 0.25 give x = -100 +
// 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return {0, 0};
    const Rect pr = p->rect();
    const Vector2 a{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                    _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::Sync() const {
    if (_driven) return;
    const Vector3 local = transform().localPosition();
    if (!_synced || !(local == _lastLocal)) {
        // First look, or someone else moved the Transform: the position is the truth.
        _anchored = local.XY() - AnchorReference();
        _synced = true;
    }
    // Runs even when nobody moved the Transform: a resized parent shifts the anchor reference, and
    // the kept anchored position then needs a new local position.
    Apply();
}

void RectTransform::Apply() const {
    if (_driven) return;
    const Vector2 target = AnchorReference() + _anchored;
    Vector3 local = transform().localPosition();
    if (!(target == local.XY())) {
        local = {target.x, target.y, local.z};
        transform().SetLocalPosition(local);
    }
    // Read back from the Transform, so that the next Sync compares with what it really holds and
    // does not take this write for a move by other code.
    _lastLocal = transform().localPosition();
    _synced = true;
}

void RectTransform::ApplyChange() {
    Apply();
    // The rectangles below this one are placed from it: the layout runs again.
    ChangeStamp::Advance();
}

void RectTransform::SetDrivenByCanvas(bool driven) {
    // Repeating the same value must not advance the stamp, or each such call would make the layout
    // run again.
    if (_driven == driven) return;
    _driven = driven;
    ChangeStamp::Advance();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return _anchored;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Sync();
    _anchored = p;
    ApplyChange();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    _anchorMin = v;
    ApplyChange();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    _anchorMax = v;
    ApplyChange();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    _anchorMin = min;
    _anchorMax = max;
    ApplyChange();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    _pivot = v;
    ApplyChange();
}

void RectTransform::SetSizeDelta(Vector2 s) {
    Sync();
    _sizeDelta = s;
    ApplyChange();
}

// With a parent 400 wide and anchors 0.25 to 0.75 the anchors span 200, so a width of 300 stores a
// size delta of 300 - 200 = 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    const RectTransform* p = parentRect();
    const Vector2 ps = p ? p->size() : Vector2{0, 0};
    Vector2 sd = _sizeDelta;
    if (axis == Axis::Horizontal)
        sd.x = value - (_anchorMax.x - _anchorMin.x) * ps.x;
    else
        sd.y = value - (_anchorMax.y - _anchorMin.y) * ps.y;
    SetSizeDelta(sd);
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 a = anchoredPosition();
    return {a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 a = anchoredPosition();
    return {a.x + _sizeDelta.x * (1 - _pivot.x), a.y + _sizeDelta.y * (1 - _pivot.y)};
}

// Moves one corner and keeps offsetMax. With pivot 0.5, size delta 100 and anchored position 0,
// offsetMin is -50; setting -30 gives off = 20, size delta 80 and anchored position 10, and
// offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 off = v - offsetMin();
    Sync();
    _sizeDelta = _sizeDelta - off;
    _anchored = _anchored + Vector2{off.x * (1 - _pivot.x), off.y * (1 - _pivot.y)};
    ApplyChange();
}

// The mirror case: the size delta grows by the shift and the anchored position by its pivot share,
// which leaves offsetMin in place.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 off = v - offsetMax();
    Sync();
    _sizeDelta = _sizeDelta + off;
    _anchored = _anchored + Vector2{off.x * _pivot.x, off.y * _pivot.y};
    ApplyChange();
}

void RectTransform::Stretch() {
    Sync();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    _anchored = {0, 0};
    ApplyChange();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Sync();
    const Rect r = rect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.yMax(), 0});
    out[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t.TransformPoint({r.xMax(), r.y, 0});
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    return BoundingRect(c, 4);
}

// Goes through the root canvas, which maps the screen point to world space, then through the
// inverse of the element's matrix. On false, local is left unwritten.
bool RectTransform::ScreenPointToLocalPoint(const RectTransform& rt, Vector2 screen,
                                            Vector2& local) {
    Canvas* c = rt.canvas();
    if (!c) return false;
    Vector2 world;
    if (!c->rootCanvas()->ScreenToCanvasWorld(screen, world)) return false;
    local = rt.transform().localToWorld().Inverse().Apply(world);
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screen) {
    Vector2 local;
    return ScreenPointToLocalPoint(rt, screen, local) && rt.rect().Contains(local);
}

}  // namespace engine::ui
