/*
 * Answers point, box and pointer questions about a collider's outline and tells the physics world
 * when the collider enters, leaves or changes. The geometry here starts from WorldShapes, which
 * has the subclass build its convex pieces afresh through the current transform, so nothing is
 * cached and each question costs a rebuild. Setters store a value and call OutlineChanged, which
 * reaches the world only while _record is set. Pointer areas are kept apart, in one list of raw
 * pointers shared by all colliders, so a collider must leave that list before it dies.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsGeometry.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

namespace {

// Colliders with a pointer area (few: the draggable pieces on the screen).
std::vector<Collider2D*>& PointerAreas() {
    static std::vector<Collider2D*> areas;
    return areas;
}

// Projects p onto the segment and clamps to its ends. For a (0,0), b (2,0) and p (5,4), t is 2.5,
// clamped to 1, and the distance from b is 5. A zero-length segment keeps t at 0 and measures from
// a.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).Magnitude();
}

// Twice the signed area of the triangle: positive when o, a, b turn left, zero when they lie on
// one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain: the convex hull, counter-clockwise.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    // Also keeps size() - 1 below from wrapping on an empty list.
    if (points.size() < 3) return points;
    std::vector<Vector2> hull(2 * points.size());
    size_t k = 0;
    // The lower chain; popping on zero as well as on right turns drops collinear and repeated
    // points.
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain runs back from the second-last point; t stops it from popping the finished
    // lower chain.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The last point repeats the first. Points all on one line leave just two entries, so callers
    // must accept hulls that are not polygons.
    hull.resize(k - 1);
    return hull;
}

// The narrowest width of a convex polygon: over its edges, the largest
// distance of a vertex from the edge's line.
float MinWidth(const std::vector<Vector2>& hull) {
    if (hull.size() < 3) return 0;  // a point or a segment
    float narrowest = 1e30f;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
        const float len = (b - a).Magnitude();
        if (len <= 0) continue;
        float widest = 0;
        // Area over base length gives the distance from the edge's line. A 4 x 1 box yields 1 for
        // its long edges and 4 for its short ones, so the result is 1.
        for (Vector2 p : hull) widest = std::max(widest, std::fabs(Cross(a, b, p)) / len);
        narrowest = std::min(narrowest, widest);
    }
    return narrowest;
}

}  // namespace

Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      _isTrigger(o._isTrigger),
      _offset(o._offset),
      _friction(o._friction),
      _bounciness(o._bounciness) {
    // Goes through the setter because the copy needs its own entry in the shared list; copying the
    // flag alone would leave it unlisted.
    if (o._pointerArea) SetPointerArea(true, o._pointerMinSize);
}

Collider2D::~Collider2D() {
    if (_pointerArea) std::erase(PointerAreas(), this);
    if (_record)
        if (Physics2D* p = Physics2D::current()) p->world().RemoveCollider(*this);
}

void Collider2D::SetPointerArea(bool on, float minSize) {
    // Stored before the early return, so a repeated call can change the size without listing the
    // collider twice.
    _pointerMinSize = std::max(0.0f, minSize);
    if (on == _pointerArea) return;
    _pointerArea = on;
    if (on)
        PointerAreas().push_back(this);
    else
        std::erase(PointerAreas(), this);
}

std::vector<Vector2> Collider2D::PointerHull(float* growth) const {
    std::vector<Vector2> points;
    for (const ColliderShape& s : WorldShapes()) {
        if (!s.isCircle) {
            points.insert(points.end(), s.points.begin(), s.points.end());
            continue;
        }
        constexpr int Sides = 24;
        // Corners of a polygon round the circle, so the hull holds all of it.
        const float r = s.radius / std::cos(3.14159265f / Sides);
        for (int i = 0; i < Sides; ++i) {
            const float a = 2 * 3.14159265f * static_cast<float>(i) / Sides;
            points.push_back({s.center.x + r * std::cos(a), s.center.y + r * std::sin(a)});
        }
    }
    std::vector<Vector2> hull = ConvexHull(std::move(points));
    // Half the shortfall, since growth applies on both sides: a width of 0.2 with a minimum of 1
    // gives 0.4.
    if (growth) *growth = std::max(0.0f, (_pointerMinSize - MinWidth(hull)) / 2);
    return hull;
}

bool Collider2D::OverlapPointerArea(Vector2 p) const {
    if (!_pointerArea || !isActiveAndEnabled() || isDestroyRequested() || gameObject().isTemplate())
        return false;
    if (Rigidbody2D* rb = attachedRigidbody(); rb && !rb->simulated()) return false;
    float growth = 0;
    const std::vector<Vector2> hull = PointerHull(&growth);
    if (hull.empty()) return false;
    if (hull.size() >= 3 && detail::ConvexContains(hull, p)) return true;
    // Growth is tested as distance to the edges, which rounds the corners. It also covers thin
    // hulls: two points become a capsule, and a single point, paired with itself, a disc.
    for (size_t i = 0; i < hull.size(); ++i)
        if (SegmentDistance(p, hull[i], hull[(i + 1) % hull.size()]) <= growth) return true;
    return false;
}

// Unlike OverlapPoint, this ignores whether the collider is enabled; with no shapes it returns
// 1e30.
float Collider2D::DistanceToOutline(Vector2 p) const {
    float nearest = 1e30f;
    for (const ColliderShape& s : WorldShapes()) {
        if (s.isCircle) {
            nearest = std::min(nearest, std::max(0.0f, (p - s.center).Magnitude() - s.radius));
            continue;
        }
        if (s.points.size() >= 3 && detail::ConvexContains(s.points, p)) return 0;
        for (size_t i = 0; i < s.points.size(); ++i)
            nearest = std::min(
                nearest, SegmentDistance(p, s.points[i], s.points[(i + 1) % s.points.size()]));
    }
    return nearest;
}

std::vector<Collider2D*> Collider2D::PointerAreasAt(Vector2 p, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : PointerAreas()) {
        const int layer = c->gameObject().layer();
        // The range check comes first because shifting a 32-bit mask by a negative amount or by 32
        // or more is undefined.
        if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) continue;
        if (c->OverlapPointerArea(p)) out.push_back(c);
    }
    return out;
}

void Collider2D::OnEnable() {
    Physics2D::Instance().world().AddCollider(*this);
}

void Collider2D::OnDisable() {
    // Uses current() rather than Instance(), so disabling during shutdown does not add a new
    // module.
    if (Physics2D* p = Physics2D::current()) p->world().RemoveCollider(*this);
}

void Collider2D::OutlineChanged() {
    if (_record) Physics2D::current()->world().ColliderChanged(*this);
}

void Collider2D::SetIsTrigger(bool on) {
    if (_isTrigger == on) return;
    _isTrigger = on;
    OutlineChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (_offset == offset) return;
    _offset = offset;
    OutlineChanged();
}

void Collider2D::SetFriction(float f) {
    _friction = std::max(0.0f, f);
    OutlineChanged();
}

void Collider2D::SetBounciness(float b) {
    _bounciness = std::clamp(b, 0.0f, 1.0f);
    OutlineChanged();
}

std::vector<ColliderShape> Collider2D::WorldShapes() const {
    std::vector<ColliderShape> out;
    BuildShapes(transform().localToWorld(), out);
    return out;
}

Bounds Collider2D::bounds() const {
    float z = transform().position().z;
    std::vector<ColliderShape> shapes = WorldShapes();
    if (shapes.empty()) {
        Vector3 p = transform().position();
        return {p, p};
    }
    // Starts inside out so that the first point sets both corners.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto grow = [&](Vector2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    for (const ColliderShape& s : shapes) {
        if (s.isCircle) {
            grow(s.center - Vector2{s.radius, s.radius});
            grow(s.center + Vector2{s.radius, s.radius});
        } else {
            for (Vector2 p : s.points) grow(p);
        }
    }
    return {{lo.x, lo.y, z}, {hi.x, hi.y, z}};
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    if (!isActiveAndEnabled() || isDestroyRequested()) return false;
    if (Rigidbody2D* rb = attachedRigidbody(); rb && !rb->simulated()) return false;
    for (const ColliderShape& s : WorldShapes()) {
        if (s.isCircle ? (p - s.center).Magnitude() <= s.radius
                       : detail::ConvexContains(s.points, p))
            return true;
    }
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return Physics2D::IsTouching(*this, other);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // While in the world, the body's own answer stands, even when null; the walk up the parents
    // serves only colliders without a body record.
    if (_record && _record->body) return _record->body->rigidbody;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace engine
