/*
 * Keeps a hinge's settings in the component and passes changes on through a record that is set
 * while the joint is registered with the physics world. Enabling registers the joint; disabling or
 * destroying it asks the world to remove it. Setters store the value first, then either mark the
 * record dirty or, for the limit and motor switches and the motor values, act directly on a joint
 * already built. Readings come from the record and are zero without one.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

// The record pointer and the broken flag are left at their defaults, so a copy starts unregistered
// and unbroken even when its source is holding bodies in the world.
HingeJoint2D::HingeJoint2D(const HingeJoint2D& o)
    : ComponentOf<HingeJoint2D>(o),
      _connected(o._connected),
      _hasConnected(o._hasConnected),
      _anchor(o._anchor),
      _connectedAnchor(o._connectedAnchor),
      _autoConfigure(o._autoConfigure),
      _enableCollision(o._enableCollision),
      _useLimits(o._useLimits),
      _limits(o._limits),
      _useMotor(o._useMotor),
      _motor(o._motor),
      _breakForce(o._breakForce),
      _breakTorque(o._breakTorque) {}

HingeJoint2D::~HingeJoint2D() {
    if (_record)
        if (Physics2D* p = Physics2D::current()) p->world().RemoveJoint(*this);
}

void HingeJoint2D::OnEnable() {
    Physics2D::Instance().world().AddJoint(*this);
}

void HingeJoint2D::OnDisable() {
    if (Physics2D* p = Physics2D::current()) p->world().RemoveJoint(*this);
}

void HingeJoint2D::SettingsChanged() {
    if (_record) _record->dirty = true;
}

Rigidbody2D* HingeJoint2D::connectedBody() const {
    return _connected.get();
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    _connected = Ref<Rigidbody2D>(body);
    _hasConnected = body != nullptr;
    SettingsChanged();
}

void HingeJoint2D::SetAnchor(Vector2 local) {
    _anchor = local;
    SettingsChanged();
}

void HingeJoint2D::SetConnectedAnchor(Vector2 point) {
    _connectedAnchor = point;
    SettingsChanged();
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
    _autoConfigure = on;
    SettingsChanged();
}

void HingeJoint2D::SetEnableCollision(bool on) {
    _enableCollision = on;
    SettingsChanged();
}

void HingeJoint2D::SetUseLimits(bool on) {
    _useLimits = on;
    // A built joint takes the switch at once. Since jointAngle() counts from the moment of
    // building, avoiding a rebuild here also keeps its zero position.
    if (_record && _record->b2joint)
        _record->b2joint->EnableLimit(on);
    else
        SettingsChanged();
}

void HingeJoint2D::SetLimits(JointAngleLimits2D limits) {
    _limits = limits;
    SettingsChanged();
}

void HingeJoint2D::SetUseMotor(bool on) {
    _useMotor = on;
    if (_record && _record->b2joint)
        _record->b2joint->EnableMotor(on);
    else
        SettingsChanged();
}

void HingeJoint2D::SetMotor(JointMotor2D motor) {
    _motor = motor;
    if (_record && _record->b2joint) {
        // The joint works in radians: a motorSpeed of 90 degrees per second is passed on as about
        // 1.571.
        _record->b2joint->SetMotorSpeed(motor.motorSpeed * Mathf::Deg2Rad);
        _record->b2joint->SetMaxMotorTorque(motor.maxMotorTorque);
    } else {
        SettingsChanged();
    }
}

void HingeJoint2D::SetBreakForce(float newtons) {
    // No dirty mark here or in SetBreakTorque(), so changing a break limit does not cause a
    // rebuild.
    _breakForce = newtons;
}
void HingeJoint2D::SetBreakTorque(float newtonMetres) {
    _breakTorque = newtonMetres;
}

Vector2 HingeJoint2D::reactionForce() const {
    return _record ? _record->lastForce : Vector2{};
}
float HingeJoint2D::reactionTorque() const {
    return _record ? _record->lastTorque : 0.0f;
}

float HingeJoint2D::jointAngle() const {
    // A registered joint that is not built yet reads 0, just like one at its starting angle;
    // isActive() tells the two apart.
    return _record && _record->b2joint ? _record->b2joint->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    return _record && _record->b2joint ? _record->b2joint->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

bool HingeJoint2D::isActive() const {
    return _record && _record->b2joint;
}

}  // namespace engine
