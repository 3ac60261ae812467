// What a component is told about a contact in OnCollisionEnter2D,
// OnCollisionStay2D and OnCollisionExit2D. It is seen from the receiving object: collider() is the
// other object's collider, otherCollider() the receiver's own, and contact
// normals point from the other collider towards the receiver.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// One point of a contact.
struct ContactPoint2D {
    Vector2 point;     ///< world position
    Vector2 normal;    ///< unit normal, from the other collider towards the receiver
    float separation;  ///< distance between the surfaces (negative when overlapping), world units
};

/// A contact between two colliders, seen from one of them.
class Collision2D {
public:
    /// Builds the record (the physics module does this).
    Collision2D(Collider2D& collider, Collider2D& otherCollider,
                std::vector<ContactPoint2D> contacts, Vector2 relativeVelocity);

    /// The other object's collider.
    Collider2D* collider() const { return _collider; }
    /// The receiving object's own collider.
    Collider2D* otherCollider() const { return _otherCollider; }
    /// The body carrying collider(), or null when it is static.
    Rigidbody2D* rigidbody() const;
    /// The body carrying otherCollider(), or null.
    Rigidbody2D* otherRigidbody() const;
    /// The other object.
    GameObject& gameObject() const;
    /// The other object's transform.
    Transform& transform() const;
    /// Contact points when the contact began, or as they are now for a stay (empty for an exit).
    const std::vector<ContactPoint2D>& contacts() const { return _contacts; }
    int contactCount() const { return static_cast<int>(_contacts.size()); }
    /// Velocity of the other body relative to the receiver's when the contact
    /// began, ended or (for a stay) now, world units per second.
    Vector2 relativeVelocity() const { return _relativeVelocity; }

private:
    Collider2D* _collider;
    Collider2D* _otherCollider;
    std::vector<ContactPoint2D> _contacts;
    Vector2 _relativeVelocity;
};

}  // namespace engine
