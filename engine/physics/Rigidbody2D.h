// A 2D rigid body: puts its object (and the colliders on it and below it
// that have no nearer body) under the physics simulation.
//
// Dynamic bodies fall under gravity, are pushed by contacts and forces, and
// write their position and rotation back to the transform after every fixed
// step. Kinematic bodies move only by their velocity (or MovePosition) and
// push dynamic bodies without being pushed. Static bodies never move by
// physics. Code may still move any of them through the transform; the body
// is then placed there at the next fixed step or query (a teleport).
//
// Settings may be changed at any time, also before the body is in the world
// (on a template or an inactive object); they apply when it enters.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
namespace detail {
struct BodyRecord;
class PhysicsWorld;
}  // namespace detail

/// How a body takes part in the simulation.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// How AddForce applies its vector.
enum class ForceMode2D {
    Force,   ///< newtons, spread over the next fixed step
    Impulse  ///< newton-seconds, applied at once (changes velocity by impulse / mass)
};

/// Degrees of freedom a body may not use.
enum class RigidbodyConstraints2D : unsigned {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

/// A 2D rigid body component.
class Rigidbody2D final : public ComponentOf<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    /// Dynamic (default), kinematic or static.
    RigidbodyType2D bodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);
    /// True for a kinematic body.
    bool isKinematic() const { return _type == RigidbodyType2D::Kinematic; }
    /// Makes the body kinematic (true) or dynamic (false).
    void SetIsKinematic(bool on) {
        SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    /// Factor on the world's gravity (default 1; 0 floats).
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    /// Mass in kilograms (default 1), whatever the colliders' size; must be > 0.
    float mass() const { return _mass; }
    void SetMass(float kilograms);
    /// Linear damping per second (default 0).
    float drag() const { return _drag; }
    void SetDrag(float drag);
    /// Angular damping per second (default 0.05).
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    /// When false the body and its colliders leave the simulation and all queries.
    bool simulated() const { return _simulated; }
    void SetSimulated(bool on);
    /// Frozen degrees of freedom (default none).
    RigidbodyConstraints2D constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints2D c);
    /// True when rotation is frozen.
    bool freezeRotation() const {
        return HasConstraint(_constraints, RigidbodyConstraints2D::FreezeRotation);
    }
    void SetFreezeRotation(bool on);
    /// Continuous collision against other moving bodies (fast small bodies; default off).
    bool continuousCollision() const { return _bullet; }
    void SetContinuousCollision(bool on);
    /// Whether a kinematic body also makes contacts (and trigger overlaps) with
    /// static and kinematic colliders, reported like any other (default off:
    /// kinematic bodies touch dynamic ones only). Such contacts report but never push.
    bool useFullKinematicContacts() const { return _fullKinematicContacts; }
    void SetUseFullKinematicContacts(bool on) { _fullKinematicContacts = on; }

    /// Linear velocity, world units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    /// Angular velocity, degrees per second (counter-clockwise positive).
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// The body's world position (the object's pivot), world units.
    Vector2 position() const;
    /// The body's world rotation about z, degrees.
    float rotation() const;

    /// Pushes the body at its centre of mass (dynamic bodies only).
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes the body at a world point (turns it too).
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    /// Turns the body: newton-metres (Force) or their impulse.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to the world point during the next fixed step, sweeping
    /// through (and pushing) what lies between, then stops there.
    void MovePosition(Vector2 worldPoint);
    /// Turns the body to the world angle (degrees) during the next fixed step.
    void MoveRotation(float degrees);

    /// False once the body has come to rest and sleeps.
    bool IsAwake() const;
    /// Wakes a sleeping body.
    void WakeUp();
    /// Puts the body to sleep until something touches it.
    void Sleep();
    /// True when one of this body's colliders touches the collider.
    bool IsTouching(const Collider2D& collider) const;
    /// Number of colliders carried by this body.
    int attachedColliderCount() const;

    /// Enters the physics world and takes over the colliders below it.
    void OnEnable() override;
    /// Leaves the world; its colliders become static or join the next body up.
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    detail::BodyRecord* _record = nullptr;  // set while in the physics world
    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    float _gravityScale = 1;
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _simulated = true;
    bool _bullet = false;
    bool _fullKinematicContacts = false;
    RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
    Vector2 _velocity;           // kept while outside the world
    float _angularVelocity = 0;  // degrees per second, kept while outside the world
};

}  // namespace engine
