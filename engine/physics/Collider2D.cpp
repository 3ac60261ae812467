/*
 * Connects a collider component to the physics world and answers geometric questions about it.
 * Enabling adds it to the world and disabling removes it; _record is set while it is in there, and
 * the setters report changes through OutlineChanged. bounds and OverlapPoint take their shapes
 * from WorldShapes, which rebuilds the pieces from the current transform on each call, so a move
 * shows up without waiting for a physics step.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsGeometry.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

// Copies the settings only: _record and _physicsId keep their defaults, so the copy does not share
// the original's entry in the world.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      _isTrigger(o._isTrigger),
      _offset(o._offset),
      _friction(o._friction),
      _bounciness(o._bounciness) {}

Collider2D::~Collider2D() {
    if (_record)
        if (Physics2D* p = Physics2D::current()) p->world().RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    Physics2D::Instance().world().AddCollider(*this);
}

void Collider2D::OnDisable() {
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
    // Starts inside out so that the first point sets both corners; a lone circle at (2, 3) with
    // radius 1 gives (1, 2) to (3, 4).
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
    // A collider whose body is not simulated contains no point, even where its outline covers it.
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
    // A body already assigned by the world decides, even when its rigidbody is null. Otherwise the
    // search starts at this object and climbs, so the nearest enabled Rigidbody2D wins.
    if (_record && _record->body) return _record->body->rigidbody;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

}  // namespace engine
