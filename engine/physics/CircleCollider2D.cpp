#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    float r = std::fabs(radius);
    if (r == _radius) return;
    _radius = r;
    OutlineChanged();
}

void CircleCollider2D::BuildShapes(const Affine2D& m, std::vector<ColliderShape>& out) const {
    // The larger axis scale decides the radius: a circle stays a circle.
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    ColliderShape s;
    s.isCircle = true;
    s.center = m.Apply(offset());
    s.radius = _radius * std::max(sx, sy);
    out.push_back(std::move(s));
}

}  // namespace engine
