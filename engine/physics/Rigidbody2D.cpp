/*
 * Keeps a body's settings and velocities in the component and mirrors them into the Box2D body
 * while a record exists. Setters store the value first and then pass it on, either straight to the
 * b2Body or through PhysicsWorld, so they also work before the body enters the world. Motion
 * getters prefer the live body and fall back to the stored field or the transform. Forces need a
 * live body, and move requests need a record, where they wait as pending targets.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {
namespace {

using detail::FromB2;
using detail::ToB2;

// Gives null both for a missing record and for a record without a body, so one test at the caller
// covers both.
b2Body* BodyOf(detail::BodyRecord* rec) {
    return rec ? rec->body : nullptr;
}

}  // namespace

// _record is left at its null default, so a copy starts outside the world. Velocities come from
// the getters because the source's own fields hold just the last value set, not what the
// simulation has made of it since.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : ComponentOf<Rigidbody2D>(o),
      _type(o._type),
      _gravityScale(o._gravityScale),
      _mass(o._mass),
      _drag(o._drag),
      _angularDrag(o._angularDrag),
      _simulated(o._simulated),
      _bullet(o._bullet),
      _fullKinematicContacts(o._fullKinematicContacts),
      _constraints(o._constraints),
      _velocity(o.velocity()),
      _angularVelocity(o.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
    // Physics2D::current() may be null during teardown, so the world is told to drop the body only
    // while it still exists.
    if (_record)
        if (Physics2D* p = Physics2D::current()) p->world().RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    Physics2D::Instance().world().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (Physics2D* p = Physics2D::current()) p->world().RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _type = type;
    // The field must be stored before this call: ApplyBodySettings gets the record, not the new
    // value. A set _record is taken to mean that Physics2D exists.
    if (_record) Physics2D::current()->world().ApplyBodySettings(*_record);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (b2Body* b = BodyOf(_record)) b->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float kilograms) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(kilograms > 0)) {
        Debug::LogError("Rigidbody2D on '" + name() + "': mass must be above 0; kept " +
                        std::to_string(_mass));
        return;
    }
    _mass = kilograms;
    if (_record) Physics2D::current()->world().UpdateMass(*_record);
}

void Rigidbody2D::SetDrag(float drag) {
    // Negative drag becomes 0, and so does NaN, because std::max returns its first argument when
    // the comparison fails.
    _drag = std::max(0.0f, drag);
    if (b2Body* b = BodyOf(_record)) b->SetLinearDamping(_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = std::max(0.0f, drag);
    if (b2Body* b = BodyOf(_record)) b->SetAngularDamping(_angularDrag);
}

void Rigidbody2D::SetSimulated(bool on) {
    _simulated = on;
    if (_record) Physics2D::current()->world().ApplyBodySettings(*_record);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
    _constraints = c;
    if (_record) Physics2D::current()->world().ApplyBodySettings(*_record);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    unsigned bits = static_cast<unsigned>(_constraints);
    unsigned flag = static_cast<unsigned>(RigidbodyConstraints2D::FreezeRotation);
    // Changes the rotation bit alone: FreezePositionX (1) turned on gives 5, and FreezeAll (7)
    // turned off gives 3, which still freezes both positions.
    SetConstraints(static_cast<RigidbodyConstraints2D>(on ? bits | flag : bits & ~flag));
}

void Rigidbody2D::SetContinuousCollision(bool on) {
    _bullet = on;
    if (b2Body* b = BodyOf(_record)) b->SetBullet(on);
}

Vector2 Rigidbody2D::velocity() const {
    if (b2Body* b = BodyOf(_record)) return FromB2(b->GetLinearVelocity());
    return _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    _velocity = v;
    if (b2Body* b = BodyOf(_record)) {
        b->SetLinearVelocity(ToB2(v));
        // A sleeping body would not act on its new velocity, so a non-zero one wakes it; setting
        // zero leaves it asleep.
        if (v.x != 0 || v.y != 0) b->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians while this class speaks degrees, so the value is converted here and
    // back again in SetAngularVelocity.
    if (b2Body* b = BodyOf(_record)) return b->GetAngularVelocity() * Mathf::Rad2Deg;
    return _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (b2Body* b = BodyOf(_record)) {
        b->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
        if (degreesPerSecond != 0) b->SetAwake(true);
    }
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* b = BodyOf(_record)) return FromB2(b->GetPosition());
    return transform().position().XY();
}

float Rigidbody2D::rotation() const {
    if (b2Body* b = BodyOf(_record)) return b->GetAngle() * Mathf::Rad2Deg;
    return transform().rotationZ();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = BodyOf(_record);
    // Without a body the force is dropped, not saved for later. The true passed below wakes a
    // sleeping body.
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        b->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    b2Body* b = BodyOf(_record);
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        b->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = BodyOf(_record);
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 worldPoint) {
    if (!_record) return;
    // Nothing moves in this call; the target waits in the record, and a second call before it is
    // used replaces the first. Outside the world the request is lost.
    _record->hasMove = true;
    _record->moveTarget = worldPoint;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!_record) return;
    _record->hasMoveRotation = true;
    _record->moveRotation = degrees;
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = BodyOf(_record);
    return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = BodyOf(_record)) b->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (b2Body* b = BodyOf(_record)) b->SetAwake(false);
}

bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
    if (!_record) return false;
    Physics2D::SyncTransforms();
    // SyncTransforms may change the world, so the record is tested again before it is used.
    if (!_record) return false;
    // Copied first, so that the loop does not depend on the record's list staying unchanged while
    // the queries run.
    std::vector<Collider2D*> own;
    for (detail::ColliderRecord* c : _record->colliders) own.push_back(c->collider);
    for (Collider2D* c : own)
        if (Physics2D::IsTouching(*c, collider)) return true;
    return false;
}

int Rigidbody2D::attachedColliderCount() const {
    if (!_record) return 0;
    Physics2D::SyncTransforms();
    return _record ? static_cast<int>(_record->colliders.size()) : 0;
}

}  // namespace engine
