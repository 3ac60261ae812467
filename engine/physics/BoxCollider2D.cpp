/*
 * Stores a box size and emits it as one four-cornered convex piece mapped through the given
 * transform.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    Vector2 s{std::fabs(size.x), std::fabs(size.y)};
    if (s == _size) return;
    _size = s;
    OutlineChanged();
}

void BoxCollider2D::BuildShapes(const Affine2D& m, std::vector<ColliderShape>& out) const {
    Vector2 h = _size * 0.5f;
    Vector2 o = offset();
    ColliderShape s;
    s.points = {m.Apply(o + Vector2{-h.x, -h.y}), m.Apply(o + Vector2{h.x, -h.y}),
                m.Apply(o + Vector2{h.x, h.y}), m.Apply(o + Vector2{-h.x, h.y})};
    // A mirror such as x scale -1 makes the determinant negative and the corners clockwise;
    // reversing restores the counter-clockwise order ColliderShape requires.
    if (m.a * m.d - m.b * m.c < 0) std::reverse(s.points.begin(), s.points.end());  // mirrored
    out.push_back(std::move(s));
}

}  // namespace engine
