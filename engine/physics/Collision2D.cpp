/*
 * Answers questions about the bodies, objects and transforms of a contact by asking its two
 * colliders at call time; the record keeps plain pointers to them, so these calls need both
 * colliders to be still alive.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

Collision2D::Collision2D(Collider2D& collider, Collider2D& otherCollider,
                         std::vector<ContactPoint2D> contacts, Vector2 relativeVelocity)
    : _collider(&collider),
      _otherCollider(&otherCollider),
      _contacts(std::move(contacts)),
      _relativeVelocity(relativeVelocity) {}

Rigidbody2D* Collision2D::rigidbody() const {
    return _collider->attachedRigidbody();
}
Rigidbody2D* Collision2D::otherRigidbody() const {
    return _otherCollider->attachedRigidbody();
}
GameObject& Collision2D::gameObject() const {
    return _collider->gameObject();
}
Transform& Collision2D::transform() const {
    return _collider->transform();
}

}  // namespace engine
