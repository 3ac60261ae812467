// A hinge (revolute joint) that pins a point of its object's Rigidbody2D to a
// point of another body, or to a fixed point of the world when no connected
// body is set. The joint may limit the angle, drive it with a motor, and
// break: when the force or torque it needs to hold exceeds breakForce or
// breakTorque after a fixed step, it is taken out of the world, every
// IJointBreakHandler on its object is told, and the component is destroyed at
// the end of the frame.
//
// Code that moves a joined body through its transform places it at once (a
// teleport, no velocity); the joint then counts the force it would take to
// pull the two anchors that far apart within one fixed step (mass x gap /
// step squared). So dragging a hung piece away breaks its joint once the
// pull exceeds breakForce, as a real pull would.
//
// Needs a Rigidbody2D on its own object; until there is one (or while the
// connected body is not in the world) the joint waits and holds nothing.
// Changing a setting rebuilds the joint at the next fixed step.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class HingeJoint2D;
class Rigidbody2D;
namespace detail {
struct JointRecord;
class PhysicsWorld;
}  // namespace detail

/// Receives the breaking of a joint on its object (derive a component from it).
class IJointBreakHandler {
public:
    virtual ~IJointBreakHandler() = default;
    /// The joint broke in this fixed step; it is destroyed at the end of the frame.
    virtual void OnJointBreak2D(HingeJoint2D& joint) = 0;
};

/// Angle range of a hinge: this body's turn relative to the connected one
/// since the joint was built, degrees, counter-clockwise positive.
struct JointAngleLimits2D {
    float min = 0;    ///< degrees
    float max = 359;  ///< degrees
};

/// A hinge motor: turns this body relative to the connected one at a speed
/// (counter-clockwise positive) with at most a torque.
struct JointMotor2D {
    float motorSpeed = 0;          ///< degrees per second
    float maxMotorTorque = 10000;  ///< newton-metres
};

/// A breakable hinge between two bodies (or a body and the world).
class HingeJoint2D final : public ComponentOf<HingeJoint2D> {
public:
    static constexpr float Unbreakable = std::numeric_limits<float>::infinity();

    HingeJoint2D() = default;
    HingeJoint2D(const HingeJoint2D& o);
    ~HingeJoint2D() override;

    /// The other body; null pins the hinge to the world.
    Rigidbody2D* connectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    /// The hinge point on this object, local units.
    Vector2 anchor() const { return _anchor; }
    void SetAnchor(Vector2 local);
    /// The hinge point on the connected body (its local units), or in the
    /// world when there is none. Computed when the joint is built while
    /// autoConfigureConnectedAnchor is on.
    Vector2 connectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector2 point);
    /// Whether building the joint sets connectedAnchor under anchor (default true).
    bool autoConfigureConnectedAnchor() const { return _autoConfigure; }
    void SetAutoConfigureConnectedAnchor(bool on);
    /// Whether the two joined bodies collide with each other (default false).
    bool enableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool on);

    /// Whether the angle is kept within limits().
    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool on);
    JointAngleLimits2D limits() const { return _limits; }
    void SetLimits(JointAngleLimits2D limits);
    /// Whether the motor drives the hinge.
    bool useMotor() const { return _useMotor; }
    void SetUseMotor(bool on);
    JointMotor2D motor() const { return _motor; }
    void SetMotor(JointMotor2D motor);

    /// Force that breaks the joint, newtons (default Unbreakable).
    float breakForce() const { return _breakForce; }
    void SetBreakForce(float newtons);
    /// Torque that breaks the joint, newton-metres (default Unbreakable).
    float breakTorque() const { return _breakTorque; }
    void SetBreakTorque(float newtonMetres);

    /// Force on this body in the last fixed step (or the pull of a code move, when larger),
    /// newtons.
    Vector2 reactionForce() const;
    /// Torque on this body in the last fixed step, newton-metres.
    float reactionTorque() const;
    /// This body's turn relative to the connected one since the joint was
    /// built, degrees, counter-clockwise positive (limits use the same angle).
    float jointAngle() const;
    /// Current angular speed of the hinge, degrees per second.
    float jointSpeed() const;
    /// True while the joint holds its bodies in the world.
    bool isActive() const;
    /// True once the joint broke (it is destroyed at the end of that frame).
    bool isBroken() const { return _broken; }

    /// Registers the joint (built at the next fixed step).
    void OnEnable() override;
    /// Takes the joint out of the world.
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    void SettingsChanged();
    detail::JointRecord* _record = nullptr;  // set while registered with the physics world
    Ref<Rigidbody2D> _connected;
    bool _hasConnected = false;  // a body was set (so a vanished one is not the world)
    Vector2 _anchor;
    Vector2 _connectedAnchor;
    bool _autoConfigure = true;
    bool _enableCollision = false;
    bool _useLimits = false;
    JointAngleLimits2D _limits;
    bool _useMotor = false;
    JointMotor2D _motor;
    float _breakForce = Unbreakable;
    float _breakTorque = Unbreakable;
    bool _broken = false;
};

}  // namespace engine
