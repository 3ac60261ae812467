/*
 * Runs the 2D simulation on a Box2D world and keeps it in step with the scene's components.
 * Components register as records that hold their Box2D bodies, fixtures and joints; Sync carries
 * transform, layer and parent changes into those records before a step or a query. Step then
 * advances Box2D, writes poses back to transforms, breaks overloaded joints, looks for kinematic
 * overlaps and delivers contact events, in that order. Box2D's contact callbacks only update
 * collider pairs keyed by id, and handlers are called from the collected events once the library's
 * step is over. Records point at each other and are found again from Box2D user data, so links
 * must be cut in the order the functions here do it.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsGeometry.h"

namespace engine::detail {
namespace {

// Solver passes per step: more of them make stacks and joints stiffer, at a higher cost for each
// step.
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;
// Rays with no length limit are cast this far (world units).
constexpr float LongestRay = 1.0e5f;
// Smallest circle radius that becomes a fixture, world units.
constexpr float MinRadius = 1.0e-4f;
// Polygon points closer than this are one point (a little over what Box2D welds).
constexpr float Weld = 0.75f * b2_linearSlop;

// A Box2D body has no scale, so the frame leaves it at 1 and the object's scale stays in the
// collider's relative matrix instead. With an object scaled by 2, a collider point at 0.5 on that
// object becomes 1.0 in body space.
Affine2D BodyFrame(const GameObject& object) {
    const Transform& t = object.transform();
    return Affine2D::TRS(t.position().XY(), t.rotationZ(), {1, 1});
}

// The tolerance grows with the value: 1e-5 near 0, 1e-3 at 99. It absorbs the rounding of
// recomputing a relative matrix at a new place, so that a collider which merely rode along with
// its body is not rebuilt.
bool Close(const Affine2D& m, const Affine2D& n) {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a)); };
    return near(m.a, n.a) && near(m.b, n.b) && near(m.c, n.c) && near(m.d, n.d) &&
           near(m.tx, n.tx) && near(m.ty, n.ty);
}

// Gives back the pointer BuildFixtures stored, or null for a fixture without one. Records are held
// through unique_ptr, so the address stays good while _colliders is reordered.
ColliderRecord* RecordOf(b2Fixture* f) {
    return reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
}

// The lower id must come first, so that two colliders share one key whichever way round a contact
// names them. Ids 3 and 7 give 3 * 2^32 + 7 = 12884901895.
uint64_t PairKey(uint32_t lo, uint32_t hi) {
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

std::string Who(const Component& c) {
    return c.TypeName() + " on '" + c.name() + "'";
}

// Calls fn on every enabled component of the object; a handler that throws
// is reported with one error line and the others still run.
template <class Fn>
void ForEachEnabled(GameObject& object, const char* what, Fn&& fn) {
    for (Component* comp : object.components()) {
        // Tested right before each call, so a component that an earlier handler disabled or marked
        // for destruction is passed over.
        if (!comp->isActiveAndEnabled() || comp->isDestroyRequested()) continue;
        try {
            fn(*comp);
        } catch (const std::exception& e) {
            Debug::LogError(Who(*comp) + ": " + what + " failed: " + e.what());
        } catch (...) {
            Debug::LogError(Who(*comp) + ": " + what + " failed: unknown error");
        }
    }
}

// The objects a collider's contact is reported to: its own object, and the
// object of the body carrying it when that is another (an ancestor).
struct Receivers {
    // The second slot is used only when the body sits on another object; otherwise the same
    // handlers would hear one contact twice.
    GameObject* objects[2];
    int count = 1;
    explicit Receivers(Collider2D& c) : objects{&c.gameObject(), nullptr} {
        if (Rigidbody2D* rb = c.attachedRigidbody())
            if (&rb->gameObject() != &c.gameObject()) objects[count++] = &rb->gameObject();
    }
    GameObject** begin() { return objects; }
    GameObject** end() { return objects + count; }
};

// Adapts a lambda to Box2D's box query. Returning true goes on to the next fixture, false ends the
// query.
class QueryCollector final : public b2QueryCallback {
public:
    template <class Fn>
    explicit QueryCollector(Fn fn) : _fn(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fixture) override { return _fn(fixture); }

private:
    std::function<bool(b2Fixture*)> _fn;
};

class RayCollector final : public b2RayCastCallback {
public:
    template <class Fn>
    explicit RayCollector(Fn fn) : _fn(std::move(fn)) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        return _fn(fixture, point, normal, fraction);
    }

private:
    std::function<float(b2Fixture*, const b2Vec2&, const b2Vec2&, float)> _fn;
};

}  // namespace

// Zero means "no id yet" to AddCollider, so the counter steps over it when it wraps. It is a plain
// static without a lock: colliders must be registered from one thread.
uint32_t NextColliderId() {
    static uint32_t next = 0;
    if (++next == 0) ++next;
    return next;
}

PhysicsWorld::PhysicsWorld() : _world(b2Vec2(0, -9.81f)) {
    // All 32 bits set in each row: at the start every layer collides with every other and with
    // itself.
    std::fill(std::begin(_layerMasks), std::end(_layerMasks), 0xFFFFFFFFu);
    _world.SetContactListener(this);
    _world.SetDestructionListener(this);
    _world.SetContactFilter(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Detaching the listeners first makes sure no Box2D callback reaches this object while it goes
    // away. Components can outlive the world, so their record pointers are cleared too; a later
    // Remove call then finds null and returns at once.
    _world.SetContactListener(nullptr);
    _world.SetDestructionListener(nullptr);
    _world.SetContactFilter(nullptr);
    for (auto& c : _colliders) c->collider->_record = nullptr;
    for (auto& b : _bodies)
        if (b->rigidbody) b->rigidbody->_record = nullptr;
    for (auto& j : _joints) j->joint->_record = nullptr;
}

// --- colliders ---------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c._record) return;
    // The id is given once and stays with the component, so a collider switched off and on again
    // keeps its pair keys and its place in the lower/higher order of pairs.
    if (c._physicsId == 0) c._physicsId = NextColliderId();
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->ref = Ref<Collider2D>(&c);
    rec->id = c._physicsId;
    // The index is the record's place in the vector, which RemoveCollider needs to take it out
    // without a search.
    rec->index = _colliders.size();
    c._record = rec.get();
    ColliderRecord* raw = rec.get();
    _colliders.push_back(std::move(rec));
    Attach(*raw);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    ColliderRecord* rec = c._record;
    if (!rec) return;
    // Goes first, while the component still has its record: destroying touching fixtures reports
    // EndContact, which reads the record from the fixture's user data.
    Detach(*rec);
    c._record = nullptr;
    size_t i = rec->index;
    // The last record moves into the gap and learns its new index, so removal takes constant time
    // but does not keep the order. Removing index 1 of 4 puts the record from index 3 there.
    std::swap(_colliders[i], _colliders.back());
    _colliders[i]->index = i;
    _colliders.pop_back();
}

void PhysicsWorld::ColliderChanged(Collider2D& c) {
    if (!c._record) return;
    // Set before building, so the change is not lost when the collider has no body yet: Sync then
    // attaches it because of the flag. BuildFixtures clears it.
    c._record->dirty = true;
    if (c._record->body) BuildFixtures(*c._record);
}

BodyRecord* PhysicsWorld::OwnerFor(const Collider2D& c) {
    // Walks up from the collider's own object, and the first Rigidbody2D that is in the world
    // wins. One without a record (disabled, or a second one on its object) is passed over. With
    // none found, the collider gets a static body on its own object, so this lookup can create a
    // Box2D body.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
            if (rb->_record) return rb->_record;
    return &StaticRecordFor(c.gameObject());
}

BodyRecord& PhysicsWorld::StaticRecordFor(GameObject& object) {
    // There is one Box2D body per object, found through this map. A collider without a rigid body
    // uses the record as it is; AddBody takes the same record over and changes its type.
    if (auto it = _byObject.find(&object); it != _byObject.end()) return *it->second;
    const Transform& t = object.transform();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(t.position().XY());
    def.angle = t.rotationZ() * Mathf::Deg2Rad;
    auto rec = std::make_unique<BodyRecord>();
    rec->object = &object;
    rec->body = _world.CreateBody(&def);
    // Remembering the version the body was placed from keeps the next Sync from treating it as
    // moved.
    rec->version = t.version();
    rec->index = _bodies.size();
    BodyRecord* raw = rec.get();
    _byObject[&object] = raw;
    _bodies.push_back(std::move(rec));
    return *raw;
}

void PhysicsWorld::Detach(ColliderRecord& c) {
    // Must run while c.body is still set, since the fixtures are destroyed through it.
    DestroyFixtures(c);
    c.dirty = true;
    BodyRecord* old = c.body;
    if (!old) return;
    std::erase(old->colliders, &c);
    c.body = nullptr;
    // A static record exists for its colliders alone and goes with the last one, so `old` must not
    // be used after this. A rigid body's record stays even when empty and has its mass worked out
    // again.
    if (!old->rigidbody && old->colliders.empty())
        DestroyBodyRecord(old);
    else
        UpdateMass(*old);
}

void PhysicsWorld::Attach(ColliderRecord& c) {
    BodyRecord* owner = OwnerFor(*c.collider);
    // With an unchanged owner only the fixtures are rebuilt. With a new one, Detach empties the
    // old body first, which may destroy its record.
    if (owner != c.body) {
        if (c.body) Detach(c);
        c.body = owner;
        owner->colliders.push_back(&c);
    }
    BuildFixtures(c);
}

void PhysicsWorld::DestroyFixtures(ColliderRecord& c) {
    if (!c.body) {
        c.fixtures.clear();
        return;
    }
    // Destroying a touching fixture reports EndContact (to ContactChanged)
    // while the record is still valid.
    std::vector<b2Fixture*> fixtures;
    // The list is taken out of the record first, so callbacks raised by DestroyFixture do not find
    // pointers to fixtures that are already gone.
    fixtures.swap(c.fixtures);
    for (b2Fixture* f : fixtures) c.body->body->DestroyFixture(f);
}

void PhysicsWorld::BuildFixtures(ColliderRecord& c) {
    DestroyFixtures(c);
    Collider2D& col = *c.collider;
    const Transform& t = col.transform();
    // Maps collider space to body space and requires c.body to be set. For a body at (10, 0) and
    // an unturned, unscaled child collider at (11, 0), the shapes are shifted by (1, 0).
    Affine2D rel = BodyFrame(*c.body->object).Inverse() * t.localToWorld();
    std::vector<ColliderShape> shapes;
    col.BuildShapes(rel, shapes);
    for (const ColliderShape& s : shapes) {
        b2FixtureDef def;
        // The density of 1 only serves to find the centre of mass and the proportions of the
        // inertia; UpdateMass scales the result to the Rigidbody2D's mass.
        def.density = 1;
        def.friction = col.friction();
        def.restitution = col.bounciness();
        def.isSensor = col.isTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (s.isCircle) {
            // Written as a negated comparison so that a NaN radius is skipped as well as one that
            // is too small.
            if (!(s.radius >= MinRadius)) continue;
            circle.m_p = ToB2(s.center);
            circle.m_radius = s.radius;
            def.shape = &circle;
        } else {
            // A mirroring transform turns the winding round and a small scale can bring points
            // together; the hull restores counter-clockwise order and welds close points before
            // Box2D sees them. A piece squashed to a line gives an empty hull and is left out, so
            // a collider may end up with fewer fixtures than shapes, or none.
            std::vector<Vector2> hull = ConvexHull(s.points, Weld);
            if (hull.empty() || static_cast<int>(hull.size()) > b2_maxPolygonVertices) continue;
            b2Vec2 pts[b2_maxPolygonVertices];
            for (size_t i = 0; i < hull.size(); ++i) pts[i] = ToB2(hull[i]);
            polygon.Set(pts, static_cast<int32>(hull.size()));
            def.shape = &polygon;
        }
        // CreateFixture clones the shape, so the shapes on the stack may end with this pass of the
        // loop.
        c.fixtures.push_back(c.body->body->CreateFixture(&def));
    }
    // A snapshot of what the fixtures were built from. Sync compares the collider with these
    // values to decide between doing nothing, filtering again, rebuilding and attaching anew.
    c.relative = rel;
    c.version = t.version();
    c.parent = t.parent();
    c.layer = Layer(col.gameObject().layer());
    c.dirty = false;
    UpdateMass(*c.body);
}

// --- bodies ------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb._record) return;
    GameObject& o = rb.gameObject();
    BodyRecord* rec = nullptr;
    // Colliders on the object may have made a static record already. It is taken over, because a
    // second body for the same object would break the one-to-one map.
    if (auto it = _byObject.find(&o); it != _byObject.end()) {
        rec = it->second;
        if (rec->rigidbody && rec->rigidbody != &rb) {
            Debug::LogWarning(Who(rb) +
                              ": the object already has a Rigidbody2D; this one is ignored");
            // The refused component keeps a null record, so the rest of the world treats it as not
            // registered.
            return;
        }
    } else {
        rec = &StaticRecordFor(o);
    }
    rec->rigidbody = &rb;
    rb._record = rec;
    // Must come before the velocities: the body may still be static here, and Box2D ignores a
    // velocity given to a static body.
    ApplyBodySettings(*rec);
    rec->body->SetLinearVelocity(ToB2(rb._velocity));
    rec->body->SetAngularVelocity(rb._angularVelocity * Mathf::Deg2Rad);
    // Colliders below this object that hung on static records or on a body higher up move to this
    // body, unless a nearer one holds them. The mass is worked out after that because their
    // fixtures count in it.
    ReattachBelow(o);
    UpdateMass(*rec);
    MarkJointsOf(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    BodyRecord* rec = rb._record;
    if (!rec) return;
    // Saved before the type changes, since turning a body static sets its velocities to zero.
    // AddBody gives them back when the component returns.
    rb._velocity = FromB2(rec->body->GetLinearVelocity());
    rb._angularVelocity = rec->body->GetAngularVelocity() * Mathf::Rad2Deg;
    // Both links are cut before the colliders look for an owner, or OwnerFor would find this body
    // again.
    rec->rigidbody = nullptr;
    rb._record = nullptr;
    MarkJointsOf(rb);
    // The body stays as the static body of its object's own colliders;
    // colliders further down find their nearest body again.
    rec->body->SetType(b2_staticBody);
    // A body with simulation switched off was disabled in Box2D; its own colliders now belong to a
    // static body that must take part again.
    if (!rec->body->IsEnabled()) rec->body->SetEnabled(true);
    GameObject* object = rec->object;
    ReattachBelow(*object);  // may take the record away with its last collider
    // `rec` may already be freed by the reattaching, so the record is looked up again by object.
    // What is left with neither colliders nor a rigid body is destroyed.
    auto it = _byObject.find(object);
    if (it != _byObject.end() && it->second->colliders.empty() && !it->second->rigidbody)
        DestroyBodyRecord(it->second);
}

void PhysicsWorld::MarkJointsOf(Rigidbody2D& rb) {
    // Covers joints on the body's object and joints that name it as their connected body. The next
    // Sync rebuilds them; if the body has left by then, BuildJoint drops the Box2D joint and
    // leaves the mark, so the joint forms again when the body returns.
    for (auto& j : _joints)
        // By identity: rb may be on its way out (its refs already read absent).
        if (&j->joint->gameObject() == &rb.gameObject() || j->joint->_connected.RefersTo(&rb))
            j->dirty = true;
}

void PhysicsWorld::ReattachBelow(GameObject& object) {
    const Transform& root = object.transform();
    for (size_t i = 0; i < _colliders.size(); ++i) {
        ColliderRecord& c = *_colliders[i];
        if (!c.collider->transform().IsChildOf(root)) continue;
        // Colliders with the same owner keep their fixtures and so their contacts. If OwnerFor had
        // to create a static record, it differs from c.body, and Attach puts the collider on it at
        // once.
        if (OwnerFor(*c.collider) != c.body) Attach(c);
    }
}

void PhysicsWorld::DestroyBodyRecord(BodyRecord* rec) {
    // Colliders still on the record lose their body and are marked dirty, so the next Sync finds
    // them another. Their fixtures go first, while the record is whole, because the EndContact
    // calls read it.
    for (ColliderRecord* c : std::vector<ColliderRecord*>(rec->colliders)) {
        DestroyFixtures(*c);
        c->body = nullptr;
        c->dirty = true;
    }
    rec->colliders.clear();
    if (rec->rigidbody) rec->rigidbody->_record = nullptr;
    // Destroying a body also destroys its joints. SayGoodbye hears of each and clears the pointer
    // in its record, so it is not destroyed a second time.
    _world.DestroyBody(rec->body);  // joints on it say goodbye
    _byObject.erase(rec->object);
    size_t i = rec->index;
    std::swap(_bodies[i], _bodies.back());
    _bodies[i]->index = i;
    // This frees the record: callers must not touch their pointer afterwards.
    _bodies.pop_back();
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& rec) {
    Rigidbody2D* rb = rec.rigidbody;
    if (!rb) return;
    b2Body* b = rec.body;
    b2BodyType type = ToB2(rb->_type);
    if (b->GetType() != type) b->SetType(type);
    b->SetGravityScale(rb->_gravityScale);
    b->SetLinearDamping(rb->_drag);
    b->SetAngularDamping(rb->_angularDrag);
    b->SetBullet(rb->_bullet);
    b->SetFixedRotation(rb->freezeRotation());
    if (b->IsEnabled() != rb->_simulated) b->SetEnabled(rb->_simulated);
    // Comes last because changing the type or the fixed rotation makes Box2D reset the mass from
    // the fixtures' density. Frozen positions are not set here: Box2D has no such setting, and
    // Step enforces them.
    UpdateMass(rec);
}

void PhysicsWorld::UpdateMass(BodyRecord& rec) {
    Rigidbody2D* rb = rec.rigidbody;
    b2Body* b = rec.body;
    if (!rb || b->GetType() != b2_dynamicBody) return;
    // Starts again from the density of 1, so that a scaling done earlier is not scaled once more.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float mass = rb->_mass > 0 ? rb->_mass : 1.0f;
    bool hasShape = b->GetFixtureList() != nullptr && md.mass > 0;
    if (hasShape) {
        // Inertia grows in proportion to mass. A 2 by 3 box at density 1 has mass 6; for a body of
        // 12 kg its inertia is doubled and its centre stays where it is.
        md.I *= mass / md.mass;
    } else {
        // Without a shape the body is a point mass at its pivot. Zero inertia means torque does
        // not turn it, though forces still move it.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    b->SetMassData(&md);
}

b2Body* PhysicsWorld::Ground() {
    // Made on first need: a static body at the origin for joints that are fixed to the world. It
    // has no BodyRecord, so Sync and Step do not visit it.
    if (!_ground) {
        b2BodyDef def;
        def.type = b2_staticBody;
        _ground = _world.CreateBody(&def);
    }
    return _ground;
}

// --- joints ------------------------------------------------------------------

void PhysicsWorld::AddJoint(HingeJoint2D& j) {
    if (j._record) return;
    // Only registers the joint. Its b2joint is null, so the next Sync builds it, by which time
    // both bodies may have entered in either order.
    auto rec = std::make_unique<JointRecord>();
    rec->joint = &j;
    rec->index = _joints.size();
    j._record = rec.get();
    _joints.push_back(std::move(rec));
}

void PhysicsWorld::RemoveJoint(HingeJoint2D& j) {
    JointRecord* rec = j._record;
    if (!rec) return;
    DestroyJoint(*rec);
    j._record = nullptr;
    size_t i = rec->index;
    std::swap(_joints[i], _joints.back());
    _joints[i]->index = i;
    _joints.pop_back();
}

void PhysicsWorld::DestroyJoint(JointRecord& j) {
    if (!j.b2joint) return;
    b2Joint* joint = j.b2joint;
    // Cleared before the call so that the record does not hold a pointer to a freed joint. A joint
    // that died with its body is already null here and is skipped.
    j.b2joint = nullptr;
    _world.DestroyJoint(joint);
}

void PhysicsWorld::BuildJoint(JointRecord& j) {
    // Builds from the current poses, so Sync must have placed the bodies first. Each early return
    // below leaves b2joint null, and unless the joint is broken Sync tries again.
    DestroyJoint(j);
    HingeJoint2D& h = *j.joint;
    if (h._broken) return;
    Rigidbody2D* own = nullptr;
    for (Rigidbody2D* rb : h.gameObject().GetComponents<Rigidbody2D>())
        if (rb->_record) own = rb;
    if (!own) {
        if (!j.warned && !h.gameObject().GetComponent<Rigidbody2D>())
            Debug::LogWarning(Who(h) +
                              ": needs a Rigidbody2D on its object; the joint holds nothing");
        j.warned = true;
        return;
    }
    Rigidbody2D* other = nullptr;
    b2Body* a = own->_record->body;
    b2Body* b = nullptr;
    // This flag tells "fixed to the world" apart from "connected to a body that is absent": a
    // joint whose partner has gone waits, and is not pinned to the world instead.
    if (h._hasConnected) {
        other = h._connected.get();
        if (!other || !other->_record) return;  // waits for the connected body
        b = other->_record->body;
    } else {
        b = Ground();
    }
    if (a == b) {
        if (!j.warned)
            Debug::LogWarning(Who(h) + ": connected to its own body; the joint holds nothing");
        j.warned = true;
        return;
    }
    Vector2 worldA = h.transform().TransformPoint(h._anchor).XY();
    // Puts the other anchor at the same world point, so the hinge starts without a gap. It is
    // stored in the connected object's local units, or in world units when there is none. Without
    // auto configuration the anchors may start apart, and the solver pulls them together.
    if (h._autoConfigure)
        h._connectedAnchor = other ? other->transform().InverseTransformPoint(worldA).XY() : worldA;
    Vector2 worldB =
        other ? other->transform().TransformPoint(h._connectedAnchor).XY() : h._connectedAnchor;

    // Box2D measures the angle of body B relative to body A: B is this
    // object's body, so the angle, limits and motor are this body's turn
    // relative to the connected one, counter-clockwise positive.
    b2RevoluteJointDef def;
    def.bodyA = b;
    def.bodyB = a;
    // Anchors are given in body space, which has no scale; the transforms' own local points do, so
    // both go through world space first.
    def.localAnchorA = b->GetLocalPoint(ToB2(worldB));
    def.localAnchorB = a->GetLocalPoint(ToB2(worldA));
    // The pose at build time becomes angle zero, from which the limits count. If the bodies differ
    // by 40 degrees now, limits of -10 and 10 allow differences from 30 to 50.
    def.referenceAngle = a->GetAngle() - b->GetAngle();
    def.enableLimit = h._useLimits;
    // Box2D needs the lower angle first, so limits entered the wrong way round are put in order:
    // min 30 and max -30 give -30 to 30.
    float lo = std::min(h._limits.min, h._limits.max), hi = std::max(h._limits.min, h._limits.max);
    def.lowerAngle = lo * Mathf::Deg2Rad;
    def.upperAngle = hi * Mathf::Deg2Rad;
    def.enableMotor = h._useMotor;
    def.motorSpeed = h._motor.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = h._motor.maxMotorTorque;
    def.collideConnected = h._enableCollision;
    // SayGoodbye and PullJoints get from the Box2D joint back to its record through this pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.b2joint = static_cast<b2RevoluteJoint*>(_world.CreateJoint(&def));
    j.dirty = false;
    j.lastForce = {};
    j.lastTorque = 0;
}

void PhysicsWorld::BreakJoints(float dt) {
    // Box2D keeps the impulse of the last step; times 1 / dt it is a force. With dt at 0 the
    // reaction reads as zero.
    float invDt = dt > 0 ? 1.0f / dt : 0.0f;
    for (auto& rec : _joints) {
        if (!rec->b2joint) continue;
        HingeJoint2D& h = *rec->joint;
        rec->lastForce = FromB2(rec->b2joint->GetReactionForce(invDt));
        rec->lastTorque = rec->b2joint->GetReactionTorque(invDt);
        // The larger of the solver's reaction and the pull noted by PullJoints counts, as a
        // teleport gives the joint no reaction of its own. The pull is then cleared, so it counts
        // for one step.
        if (rec->pull.Magnitude() > rec->lastForce.Magnitude()) rec->lastForce = rec->pull;
        rec->pull = {};
        if (rec->lastForce.Magnitude() > h._breakForce ||
            std::fabs(rec->lastTorque) > h._breakTorque) {
            DestroyJoint(*rec);
            h._broken = true;
            _broken.emplace_back(&h);
        }
    }
    // Handlers run only after the loop over _joints, because they may add or remove joints and so
    // reorder that vector. The list holds weak references: a handler may also destroy a joint that
    // is still waiting its turn.
    std::vector<Ref<HingeJoint2D>> broken;
    broken.swap(_broken);
    for (const Ref<HingeJoint2D>& ref : broken) {
        HingeJoint2D* h = ref.get();
        if (!h) continue;
        ForEachEnabled(h->gameObject(), "OnJointBreak2D", [h](Component& c) {
            if (auto* handler = dynamic_cast<IJointBreakHandler*>(&c)) handler->OnJointBreak2D(*h);
        });
        // The component goes after its handlers, which receive it as their argument.
        Destroy(h);
    }
}

// --- contacts ----------------------------------------------------------------

void PhysicsWorld::BeginContact(b2Contact* contact) {
    ContactChanged(contact, +1);
}
void PhysicsWorld::EndContact(b2Contact* contact) {
    ContactChanged(contact, -1);
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    ColliderRecord* ra = RecordOf(a);
    ColliderRecord* rb = RecordOf(b);
    // Reads the layer kept in the record, not the object's, so the record must be updated before a
    // fixture is filtered again. Fixtures without a record pass.
    return !ra || !rb || LayersCollide(ra->layer, rb->layer);
}

// Finds or creates the pair; lo must have the smaller id, which makes it the pair's `a`. Triggers
// and solid contacts have separate maps, so fixtures rebuilt as sensors end the old pair in one
// map and begin a new one in the other.
PhysicsWorld::Pair& PhysicsWorld::PairFor(ColliderRecord* lo, ColliderRecord* hi, bool trigger,
                                          uint64_t& key) {
    key = PairKey(lo->id, hi->id);
    Pair& p = (trigger ? _triggerPairs : _collisionPairs)[key];
    if (!p.touches() && !p.delivered && !p.flagged) {
        p.a = lo->ref;
        p.b = hi->ref;
    }
    return p;
}

// Queues a pair once per delivery, however often it changes meanwhile. DeliverContacts looks only
// at the state it ends in.
void PhysicsWorld::Flag(Pair& p, uint64_t key, bool trigger) {
    if (p.flagged) return;
    p.flagged = true;
    _changed.emplace_back(key, trigger);
}

// Counts touching fixture pairs, as a collider may have several pieces. If two pieces of one
// collider rest on another, the count goes 1, 2 and later 1, 0; contact data is taken at the first
// touch and the velocity again at the last parting.
void PhysicsWorld::ContactChanged(b2Contact* contact, int delta) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderRecord* ra = RecordOf(fa);
    ColliderRecord* rb = RecordOf(fb);
    if (!ra || !rb || ra->id == rb->id) return;
    bool trigger = fa->IsSensor() || fb->IsSensor();
    bool swapped = ra->id > rb->id;  // the pair's "a" is fixture B
    uint64_t key;
    Pair& p = PairFor(swapped ? rb : ra, swapped ? ra : rb, trigger, key);
    bool wasTouching = p.touches();
    p.count = std::max(0, p.count + delta);
    if (delta > 0)
        p.touching.push_back(contact);
    else
        std::erase(p.touching, contact);

    b2Body* bodyLo = (swapped ? fb : fa)->GetBody();
    b2Body* bodyHi = (swapped ? fa : fb)->GetBody();
    if (delta > 0 && !wasTouching) {
        p.contacts.clear();
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Sensor contacts have no manifold points, so a trigger pair stores none and measures its
        // velocity at the centre of the lower body.
        int n = trigger ? 0 : contact->GetManifold()->pointCount;
        // Box2D's normal points from fixture A to B. If A belongs to id 7 and B to id 3, the
        // pair's `a` is B and the normal is turned round.
        Vector2 normal = FromB2(wm.normal) * (swapped ? -1.0f : 1.0f);  // from a towards b
        b2Vec2 at = bodyLo->GetWorldCenter();
        for (int i = 0; i < n; ++i)
            p.contacts.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
        if (n > 0) at = wm.points[0];
        p.relativeVelocity = FromB2(bodyHi->GetLinearVelocityFromWorldPoint(at) -
                                    bodyLo->GetLinearVelocityFromWorldPoint(at));
    } else if (delta < 0 && !p.touches()) {
        // For the exit, the difference of the bodies' own velocities is used, not that at a
        // contact point.
        p.relativeVelocity = FromB2(bodyHi->GetLinearVelocity() - bodyLo->GetLinearVelocity());
    }
    Flag(p, key, trigger);
}

// --- kinematic contacts ------------------------------------------------------
//
// The physics library makes contacts only where a dynamic body takes part.
// A kinematic body that asks for full contacts is tested here after every
// step against the static and kinematic colliders its fixtures overlap, and
// what it touches joins the same pairs (Pair::overlaps) that the library's
// contacts fill, so enter, stay and exit read the same for both.

namespace {

// The contact manifold of two circle or polygon fixtures; false when they do not touch.
bool Collide(b2Fixture* fa, const b2Transform& xa, b2Fixture* fb, const b2Transform& xb,
             b2Manifold& m, bool& flipped) {
    // Box2D's mixed routine takes the polygon first. For a circle against a polygon the sides are
    // exchanged and `flipped` tells the caller to exchange transforms and radii too, or the world
    // points come out wrong. Other shape types count as not touching.
    flipped = false;
    const b2Shape* a = fa->GetShape();
    const b2Shape* b = fb->GetShape();
    auto circle = [](const b2Shape* s) { return static_cast<const b2CircleShape*>(s); };
    auto polygon = [](const b2Shape* s) { return static_cast<const b2PolygonShape*>(s); };
    bool ca = a->GetType() == b2Shape::e_circle, cb = b->GetType() == b2Shape::e_circle;
    bool pa = a->GetType() == b2Shape::e_polygon, pb = b->GetType() == b2Shape::e_polygon;
    if (ca && cb)
        b2CollideCircles(&m, circle(a), xa, circle(b), xb);
    else if (pa && cb)
        b2CollidePolygonAndCircle(&m, polygon(a), xa, circle(b), xb);
    else if (ca && pb) {
        b2CollidePolygonAndCircle(&m, polygon(b), xb, circle(a), xa);
        flipped = true;
    } else if (pa && pb)
        b2CollidePolygons(&m, polygon(a), xa, polygon(b), xb);
    else
        return false;
    return m.pointCount > 0;
}

// True when a joint joins the bodies and keeps them from colliding.
bool JoinedWithoutCollision(b2Body* a, b2Body* b) {
    for (b2JointEdge* e = a->GetJointList(); e; e = e->next)
        if (e->other == b && !e->joint->GetCollideConnected()) return true;
    return false;
}

}  // namespace

// Adds one entry per touching pair of fixtures, not per pair of colliders. The box query only
// finds candidates; an exact shape test then decides.
void PhysicsWorld::OverlapsOf(BodyRecord& rec, std::vector<Overlap>& out) {
    b2Body* body = rec.body;
    for (ColliderRecord* c : rec.colliders) {
        for (b2Fixture* f : c->fixtures) {
            QueryCollector q([&](b2Fixture* g) {
                b2Body* other = g->GetBody();
                // Pairs with a dynamic body are left to Box2D, which reports them through
                // BeginContact; taking them here would count them twice.
                if (other == body || other->GetType() == b2_dynamicBody || !other->IsEnabled())
                    return true;
                ColliderRecord* oc = RecordOf(g);
                if (!oc || oc->id == c->id || !LayersCollide(c->layer, oc->layer)) return true;
                // Box2D applies this rule itself where a dynamic body takes part; kinematic pairs
                // need it done by hand.
                if (JoinedWithoutCollision(body, other)) return true;
                bool trigger = f->IsSensor() || g->IsSensor();
                bool swapped = c->id > oc->id;
                Overlap hit{swapped ? oc : c, swapped ? c : oc, trigger, {}};
                if (trigger) {
                    // A trigger needs no points, so a plain yes or no is enough.
                    if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                                       other->GetTransform()))
                        return true;
                } else {
                    b2Manifold m;
                    bool flipped;
                    if (!Collide(f, body->GetTransform(), g, other->GetTransform(), m, flipped))
                        return true;
                    b2WorldManifold wm;
                    const b2Transform& xa = flipped ? other->GetTransform() : body->GetTransform();
                    const b2Transform& xb = flipped ? body->GetTransform() : other->GetTransform();
                    b2Fixture* sa = flipped ? g : f;
                    b2Fixture* sb = flipped ? f : g;
                    wm.Initialize(&m, xa, sa->GetShape()->m_radius, xb, sb->GetShape()->m_radius);
                    // wm.normal points from sa to sb; the pair wants lo -> hi.
                    bool fromLo = (sa == f) != swapped;
                    // If f belongs to the higher id and comes first in the manifold, the normal
                    // points from hi to lo and is negated. If the shapes were also flipped, it
                    // already points from lo to hi and stays.
                    Vector2 normal = FromB2(wm.normal) * (fromLo ? 1.0f : -1.0f);
                    for (int i = 0; i < m.pointCount; ++i)
                        hit.contacts.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
                }
                out.push_back(std::move(hit));
                return true;
            });
            _world.QueryAABB(&q, f->GetAABB(0));
        }
    }
}

void PhysicsWorld::UpdateKinematicContacts() {
    std::vector<Overlap> found;
    for (auto& rec : _bodies) {
        Rigidbody2D* rb = rec->rigidbody;
        if (!rb || !rb->_fullKinematicContacts || rb->_type != RigidbodyType2D::Kinematic ||
            !rec->body->IsEnabled())
            continue;
        OverlapsOf(*rec, found);
    }
    // Count the touching fixture pairs of each collider pair (two kinematic
    // bodies that both ask find theirs twice; only "none or some" matters).
    struct Found {
        int count = 0;
        // Points into `found`, which must be complete before this and must not grow afterwards.
        const Overlap* first = nullptr;
    };
    std::unordered_map<uint64_t, Found> now[2];  // [trigger]
    for (const Overlap& o : found) {
        Found& f = now[o.trigger][PairKey(o.lo->id, o.hi->id)];
        ++f.count;
        if (!f.first) f.first = &o;
    }
    // Pairs that overlapped at the last step and do not now lose their overlap share. They are
    // flagged, not ended: a Box2D contact may still hold the pair, and DeliverContacts judges by
    // both.
    for (auto [key, trigger] : _overlapping) {
        if (now[trigger].count(key)) continue;
        auto& map = trigger ? _triggerPairs : _collisionPairs;
        auto it = map.find(key);
        if (it == map.end()) continue;
        Pair& p = it->second;
        p.overlaps = 0;
        p.overlapContacts.clear();
        Flag(p, key, trigger);
    }
    _overlapping.clear();
    for (int trigger = 0; trigger < 2; ++trigger) {
        for (auto& [key, f] : now[trigger]) {
            uint64_t k;
            Pair& p = PairFor(f.first->lo, f.first->hi, trigger != 0, k);
            bool wasTouching = p.touches();
            p.overlaps = f.count;
            p.overlapContacts = f.first->contacts;
            // Points and velocity for the enter event are taken at the first touch, as
            // ContactChanged does. An overlap that goes on needs no flag, since stays are found by
            // walking the maps.
            if (!wasTouching) {
                p.contacts = f.first->contacts;
                b2Body* lo = f.first->lo->body->body;
                b2Body* hi = f.first->hi->body->body;
                p.relativeVelocity = FromB2(hi->GetLinearVelocity() - lo->GetLinearVelocity());
                Flag(p, k, trigger != 0);
            }
            _overlapping.emplace_back(k, trigger != 0);
        }
    }
}

// Reads the present points of all the pair's Box2D contacts and adds those of kinematic overlaps.
// The relative velocity comes from the first contact, at its first point if it has one.
void PhysicsWorld::StayContacts(const Pair& p, std::vector<ContactPoint2D>& out,
                                Vector2& relativeVelocity) {
    out.clear();
    Collider2D* a = p.a.get();
    bool first = true;
    for (b2Contact* contact : p.touching) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // The library's normal points from fixture A to B; the pair's from a to b.
        bool aIsA = RecordOf(contact->GetFixtureA())->collider == a;
        Vector2 normal = FromB2(wm.normal) * (aIsA ? 1.0f : -1.0f);
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
            out.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
        if (first) {
            b2Body* ba = (aIsA ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
            b2Body* bb = (aIsA ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
            b2Vec2 at =
                contact->GetManifold()->pointCount > 0 ? wm.points[0] : ba->GetWorldCenter();
            relativeVelocity = FromB2(bb->GetLinearVelocityFromWorldPoint(at) -
                                      ba->GetLinearVelocityFromWorldPoint(at));
            first = false;
        }
    }
    for (const ContactPoint2D& cp : p.overlapContacts) out.push_back(cp);
    // With kinematic overlaps alone there is no contact to measure at, so the bodies' velocities
    // are compared. Both records are checked because a handler may have switched a collider off
    // since the step.
    if (first && a && p.b.get() && a->_record && a->_record->body && p.b->_record &&
        p.b->_record->body)
        relativeVelocity = FromB2(p.b->_record->body->body->GetLinearVelocity() -
                                  a->_record->body->body->GetLinearVelocity());
}

// Works in two passes: the pair maps are first turned into a list of events, then handlers are
// called from that list, so a handler that changes the maps does not disturb a loop over them.
void PhysicsWorld::DeliverContacts() {
    ++_deliveries;
    std::vector<std::pair<uint64_t, bool>> changed;
    // Taken out as a whole, so changes caused by handlers collect in a fresh list for the next
    // delivery.
    changed.swap(_changed);
    std::vector<PairEvent> events;
    for (auto [key, trigger] : changed) {
        auto& map = trigger ? _triggerPairs : _collisionPairs;
        auto it = map.find(key);
        if (it == map.end()) continue;
        Pair& p = it->second;
        p.flagged = false;
        bool touching = p.touches();
        // Compares the state now with the state last told. A pair that touched and parted within
        // one step sends nothing, and one that parted and touched again goes on as a stay.
        if (touching != p.delivered) {
            p.delivered = touching;
            // Marks the delivery in which the pair began, so the stay pass below leaves it out and
            // it does not get enter and stay at once.
            p.enteredAt = touching ? _deliveries : 0;
            PairEvent ev{p.a,
                         p.b,
                         key,
                         trigger,
                         touching ? Phase::Enter : Phase::Exit,
                         {},
                         p.relativeVelocity};
            if (touching) ev.contacts = p.contacts;
            events.push_back(std::move(ev));
        }
        // Frees the pair, so p must not be used after this. The event keeps its own references and
        // values.
        if (!touching) map.erase(it);
    }
    // Pairs that went on touching through this step (those that began in it
    // hear their enter instead); their contact points are read when delivered.
    for (int trigger = 0; trigger < 2; ++trigger)
        for (auto& [key, p] : trigger ? _triggerPairs : _collisionPairs)
            if (p.delivered && p.touches() && p.enteredAt != _deliveries)
                events.push_back({p.a, p.b, key, trigger != 0, Phase::Stay, {}, {}});

    // Handlers may change the world (their changes are reported next step).
    for (PairEvent& ev : events) {
        Collider2D* a = ev.a.get();
        Collider2D* b = ev.b.get();
        if (!a || !b || a->isDestroyRequested() || b->isDestroyRequested()) continue;
        // Exits pass even without a record, because switching a collider off is itself a cause of
        // an exit.
        if (ev.phase != Phase::Exit && (!a->_record || !b->_record)) continue;  // switched off
        if (ev.phase == Phase::Stay) {
            // An earlier handler may have ended the pair.
            auto& map = ev.trigger ? _triggerPairs : _collisionPairs;
            auto it = map.find(ev.key);
            if (it == map.end() || !it->second.touches()) continue;
            // Read as late as this so that stays report present points, while enters keep those
            // saved when the touch began.
            if (!ev.trigger) StayContacts(it->second, ev.contacts, ev.relativeVelocity);
        }
        auto deliverSide = [&](Collider2D& self, Collider2D& other, float sign) {
            if (ev.trigger) {
                const char* what = ev.phase == Phase::Enter  ? "OnTriggerEnter2D"
                                   : ev.phase == Phase::Stay ? "OnTriggerStay2D"
                                                             : "OnTriggerExit2D";
                for (GameObject* g : Receivers(self))
                    ForEachEnabled(*g, what, [&](Component& c) {
                        switch (ev.phase) {
                            case Phase::Enter:
                                c.OnTriggerEnter2D(other);
                                break;
                            case Phase::Stay:
                                c.OnTriggerStay2D(other);
                                break;
                            case Phase::Exit:
                                c.OnTriggerExit2D(other);
                                break;
                        }
                    });
                return;
            }
            std::vector<ContactPoint2D> contacts;
            if (ev.phase != Phase::Exit) {
                contacts.reserve(ev.contacts.size());
                for (ContactPoint2D cp : ev.contacts) {
                    // With `a` on the left of `b`, the stored normal is (1, 0): `a` (sign 1) gets
                    // (-1, 0) and `b` (sign -1) gets (1, 0), each pointing towards the receiver.
                    cp.normal = cp.normal * -sign;  // from the other towards self
                    contacts.push_back(cp);
                }
            }
            Collision2D collision(other, self, std::move(contacts), ev.relativeVelocity * sign);
            const char* what = ev.phase == Phase::Enter  ? "OnCollisionEnter2D"
                               : ev.phase == Phase::Stay ? "OnCollisionStay2D"
                                                         : "OnCollisionExit2D";
            for (GameObject* g : Receivers(self))
                ForEachEnabled(*g, what, [&](Component& c) {
                    switch (ev.phase) {
                        case Phase::Enter:
                            c.OnCollisionEnter2D(collision);
                            break;
                        case Phase::Stay:
                            c.OnCollisionStay2D(collision);
                            break;
                        case Phase::Exit:
                            c.OnCollisionExit2D(collision);
                            break;
                    }
                });
        };
        // Stored normals point from a to b and the velocity is b's relative to a's.
        deliverSide(*a, *b, 1.0f);
        // Both references are read again, since the handlers of the first side may have destroyed
        // either collider.
        if (ev.a.get() && ev.b.get()) deliverSide(*b, *a, -1.0f);
    }
}

// --- layer collision matrix ----------------------------------------------------

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    int la = Layer(a), lb = Layer(b);
    uint32_t ma = _layerMasks[la], mb = _layerMasks[lb];
    // Both rows change together, which keeps the matrix symmetric. For layers 3 and 5, row 3
    // changes bit 5 and row 5 changes bit 3.
    if (collide) {
        _layerMasks[la] |= 1u << lb;
        _layerMasks[lb] |= 1u << la;
    } else {
        _layerMasks[la] &= ~(1u << lb);
        _layerMasks[lb] &= ~(1u << la);
    }
    if (ma != _layerMasks[la] || mb != _layerMasks[lb]) RefilterAll();
}

void PhysicsWorld::SetLayerMask(int layer, uint32_t mask) {
    // The row of the layer becomes the mask; the matrix stays symmetric, so
    // every other layer's bit for this one follows the mask's bit for it.
    // (Written without reading the row while it is changed: g++ 12 at -O2
    // mis-compiled the loop that did.)
    const int l = Layer(layer);
    const uint32_t old = _layerMasks[l];
    // With layer 2 and mask 0b101, row 0 gains bit 2, row 1 and rows 3 to 31 lose it, and row 2
    // becomes the mask. The layer's own bit comes with the mask itself.
    for (int other = 0; other < 32; ++other) {
        if (other == l) continue;
        if ((mask >> other) & 1u)
            _layerMasks[other] |= 1u << l;
        else
            _layerMasks[other] &= ~(1u << l);
    }
    _layerMasks[l] = mask;
    // Comparing this one row is enough: the matrix is symmetric, so an unchanged row means no
    // other row changed either.
    if (old != mask) RefilterAll();
}

void PhysicsWorld::RefilterAll() {
    // Touching pairs the matrix now forbids end at the next step; pairs it
    // allows again are looked for anew.
    for (auto& c : _colliders)
        for (b2Fixture* f : c->fixtures) f->Refilter();
    // Refilter only marks contacts for the next Box2D step, which Step would skip if all bodies
    // were asleep.
    _queued = true;
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    auto* rec = reinterpret_cast<JointRecord*>(joint->GetUserData().pointer);
    if (!rec) return;
    // Box2D calls this when a joint dies together with one of its bodies. Keeping the pointer
    // would have DestroyJoint free it again; the dirty mark lets Sync build a new joint.
    rec->b2joint = nullptr;
    rec->dirty = true;
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    if (ColliderRecord* rec = RecordOf(fixture)) std::erase(rec->fixtures, fixture);
}

// --- stepping ----------------------------------------------------------------

void PhysicsWorld::Sync() {
    // The order matters: bodies are placed first, then colliders, whose fixtures are built
    // relative to their body, then joints, whose anchors and reference angle are read from the
    // final poses.
    _world.SetGravity(ToB2(gravity));
    for (auto& rec : _bodies) {
        const Transform& t = rec->object->transform();
        if (t.version() == rec->version) continue;
        rec->version = t.version();
        b2Body* b = rec->body;
        b2Vec2 p = ToB2(t.position().XY());
        float angle = t.rotationZ() * Mathf::Deg2Rad;
        // A version may change without moving the body in the plane, for example through z or
        // scale. The body is then left alone, and the colliders below look at the change
        // themselves.
        if (b->GetPosition() == p && b->GetAngle() == angle) continue;
        b->SetTransform(p, angle);
        _queued = true;
        // Comes after SetTransform, because it measures how far apart the move has put the joint's
        // anchors.
        PullJoints(b);
        if (b->GetType() != b2_staticBody) {
            b->SetAwake(true);
            continue;
        }
        // A moved static body wakes the sleeping bodies it now reaches.
        b2AABB box;
        // The box starts as the body's own point, so there is something valid to combine with even
        // when the body has no fixtures.
        box.lowerBound = p;
        box.upperBound = p;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) box.Combine(f->GetAABB(0));
        QueryCollector wake([](b2Fixture* f) {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        });
        _world.QueryAABB(&wake, box);
    }
    for (size_t i = 0; i < _colliders.size(); ++i) {
        ColliderRecord& c = *_colliders[i];
        const Transform& t = c.collider->transform();
        // A new parent can mean a nearer body or none, so the owner is looked up again and not
        // just the fixtures rebuilt.
        if (!c.body || c.dirty || t.parent() != c.parent) {
            Attach(c);
            _queued = true;
            continue;
        }
        if (int layer = Layer(c.collider->gameObject().layer()); layer != c.layer) {
            // Stored before Refilter, since ShouldCollide decides by the record's layer.
            c.layer = layer;  // the object moved to another layer: filter its pairs again
            for (b2Fixture* f : c.fixtures) f->Refilter();
            _queued = true;
        }
        if (t.version() == c.version) continue;
        c.version = t.version();
        Affine2D rel = BodyFrame(*c.body->object).Inverse() * t.localToWorld();
        // A collider carried along by its body has a new version but the same relative matrix.
        // Skipping the rebuild keeps its contacts, which would otherwise end and begin again.
        if (!Close(rel, c.relative)) {
            BuildFixtures(c);
            _queued = true;
        }
    }
    for (auto& j : _joints)
        if ((j->dirty || !j->b2joint) && !j->joint->_broken) {
            BuildJoint(*j);
            _queued = true;
        }
}

// True when Step may leave Box2D's step out: nothing queued and no dynamic or kinematic body
// awake. Static bodies do not count, whatever their awake flag says. Whoever changes the world
// without waking a body must set _queued.
bool PhysicsWorld::Resting() const {
    if (_queued) return false;
    for (const b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->GetType() != b2_staticBody) return false;
    return true;
}

void PhysicsWorld::PullJoints(b2Body* moved) {
    // A body that code moves takes no velocity, so the joints holding it
    // would feel nothing; instead each records the force it would take to
    // pull the bodies that far apart within one step, so that dragging a
    // hung piece away breaks its joint as a pull would.
    for (b2JointEdge* e = moved->GetJointList(); e; e = e->next) {
        auto* rec = reinterpret_cast<JointRecord*>(e->joint->GetUserData().pointer);
        if (!rec) continue;
        b2Vec2 gap = e->joint->GetAnchorA() - e->joint->GetAnchorB();  // pulls B towards A
        b2Body* a = e->joint->GetBodyA();
        b2Body* b = e->joint->GetBodyB();
        bool aHeavy = a->GetType() != b2_dynamicBody, bHeavy = b->GetType() != b2_dynamicBody;
        // A body that is not dynamic counts as immovable, so the other's mass alone is pulled. Two
        // dynamic bodies share the gap by their reduced mass: 2 kg and 3 kg give 6 / 5 = 1.2 kg.
        float mass = aHeavy && bHeavy ? 0.0f
                     : aHeavy         ? b->GetMass()
                     : bHeavy         ? a->GetMass()
                                      : a->GetMass() * b->GetMass() / (a->GetMass() + b->GetMass());
        float dt = _stepDt > 0 ? _stepDt : 0.02f;
        // The force that closes the gap in one step is mass * gap / dt^2. For 0.5 kg, a gap of 0.1
        // and a step of 0.02 s that is 125 N.
        Vector2 pull = FromB2(gap) * (mass / (dt * dt));
        // Several moves before a step keep the strongest pull, until BreakJoints has read it.
        if (pull.Magnitude() > rec->pull.Magnitude()) rec->pull = pull;
    }
}

void PhysicsWorld::Step(float dt) {
    // Stored before Sync, whose PullJoints turns distances into forces with it.
    _stepDt = dt;
    Sync();
    struct Held {
        BodyRecord* rec;
        b2Vec2 velocity;
        float angularVelocity;
        b2Vec2 position;
        bool moved, turned, freezeX, freezeY;
    };
    std::vector<Held> held;
    for (auto& rec : _bodies) {
        Rigidbody2D* rb = rec->rigidbody;
        if (!rb || rec->body->GetType() == b2_staticBody) continue;
        bool fx = HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezePositionX);
        bool fy = HasConstraint(rb->_constraints, RigidbodyConstraints2D::FreezePositionY);
        if (!rec->hasMove && !rec->hasMoveRotation && !fx && !fy) continue;
        b2Body* b = rec->body;
        // Takes the velocities and position before they are altered below, so the move can be
        // undone and frozen axes put back after the step.
        Held h{rec.get(),
               b->GetLinearVelocity(),
               b->GetAngularVelocity(),
               b->GetPosition(),
               rec->hasMove,
               rec->hasMoveRotation,
               fx,
               fy};
        b2Vec2 v = b->GetLinearVelocity();
        // The velocity that arrives in exactly one step: 0.1 units away with dt 0.02 gives 5 units
        // per second. Box2D thus sweeps the body there and it pushes what it meets. Frozen axes
        // are zeroed afterwards and so overrule the move.
        if (rec->hasMove && dt > 0) v = (1.0f / dt) * (ToB2(rec->moveTarget) - b->GetPosition());
        if (fx) v.x = 0;
        if (fy) v.y = 0;
        b->SetLinearVelocity(v);
        if (rec->hasMoveRotation && dt > 0)
            b->SetAngularVelocity((rec->moveRotation * Mathf::Deg2Rad - b->GetAngle()) / dt);
        b->SetAwake(true);
        // A request lasts one step; without this the body would be driven to the target again in
        // the next one.
        rec->hasMove = rec->hasMoveRotation = false;
        held.push_back(h);
    }

    // With every body asleep (or none at all) and nothing waiting, the
    // library's step would only read its timers and walk empty lists:
    // nothing moves, no contact begins or ends. Contacts already touching
    // are still delivered below.
    if (!held.empty() || !Resting()) _world.Step(dt, VelocityIterations, PositionIterations);
    // Cleared before any handler runs, so what a handler queues keeps the next step from being
    // skipped.
    _queued = false;

    for (const Held& h : held) {
        b2Body* b = h.rec->body;
        // A moved body gets back the velocity it had before, so it stops at the target instead of
        // flying on at the move's speed. Others keep what the solver gave them.
        b2Vec2 v = h.moved ? h.velocity : b->GetLinearVelocity();
        if (h.turned) b->SetAngularVelocity(h.angularVelocity);
        b2Vec2 p = b->GetPosition();
        // Contacts can push a body along a frozen axis during the step, so its old coordinate is
        // put back and the speed on that axis removed.
        if (h.freezeX) p.x = h.position.x, v.x = 0;
        if (h.freezeY) p.y = h.position.y, v.y = 0;
        if (h.freezeX || h.freezeY) b->SetTransform(p, b->GetAngle());
        b->SetLinearVelocity(v);
    }
    // Transforms are written first so that handlers see the new poses. Joint forces are read from
    // the step just done, and kinematic overlaps must be known before contacts are delivered.
    WriteBack();
    BreakJoints(dt);
    UpdateKinematicContacts();
    DeliverContacts();
}

void PhysicsWorld::WriteBack() {
    for (auto& rec : _bodies) {
        b2Body* b = rec->body;
        // Sleeping bodies have not moved, so their transforms are left untouched and their
        // versions stay the same.
        if (!rec->rigidbody || b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake())
            continue;
        Transform& t = rec->object->transform();
        b2Vec2 p = b->GetPosition();
        Vector3 cur = t.position();
        // Only x and y come from physics; z is kept as the scene has it.
        if (cur.x != p.x || cur.y != p.y) t.SetPosition({p.x, p.y, cur.z});
        float degrees = b->GetAngle() * Mathf::Rad2Deg;
        // The small threshold keeps rounding between radians and degrees from rewriting the
        // rotation, and with it the version, at every step.
        if (std::fabs(t.rotationZ() - degrees) > 1e-4f) {
            Vector3 e = t.eulerAngles();
            t.SetEulerAngles({e.x, e.y, degrees});
        }
        // Everything on the body moved with it: nothing to rebuild.
        rec->version = t.version();
        for (ColliderRecord* c : rec->colliders) c->version = c->collider->transform().version();
    }
}

void PhysicsWorld::ObjectDestroyed(GameObject& object) {
    // Components leave the world in OnDisable, before their object is freed;
    // this only drops what an unusual path may have left behind.
    for (size_t i = _joints.size(); i-- > 0;)
        if (&_joints[i]->joint->gameObject() == &object) RemoveJoint(*_joints[i]->joint);
    // Walked from the end, because removal moves the last record into the gap: going backwards,
    // that one has already been looked at.
    for (size_t i = _colliders.size(); i-- > 0;)
        if (&_colliders[i]->collider->gameObject() == &object)
            RemoveCollider(*_colliders[i]->collider);
    // The record may have gone with its last collider above, so it is looked up only now.
    if (auto it = _byObject.find(&object); it != _byObject.end()) DestroyBodyRecord(it->second);
}

// --- queries -----------------------------------------------------------------

bool PhysicsWorld::Accepts(const ColliderRecord& rec, uint32_t layerMask) const {
    const Collider2D& c = *rec.collider;
    if (c.isDestroyRequested()) return false;
    int layer = c.gameObject().layer();
    // A layer outside 0 to 31 matches no mask, and the range test also keeps the shift defined.
    // Layer 3 needs bit 8 in the mask.
    if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return false;
    return queriesHitTriggers || !c.isTrigger();
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) {
    // Tests the shapes where they are now rather than reading the contact pairs, so it also
    // answers for colliders whose layers do not collide and before any step has run.
    Sync();
    ColliderRecord* ra = a._record;
    ColliderRecord* rb = b._record;
    if (!ra || !rb || !ra->body || !rb->body || ra == rb) return false;
    b2Body* ba = ra->body->body;
    b2Body* bb = rb->body->body;
    if (ba == bb || !ba->IsEnabled() || !bb->IsEnabled()) return false;
    for (b2Fixture* fa : ra->fixtures)
        for (b2Fixture* fb : rb->fixtures)
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ba->GetTransform(),
                              bb->GetTransform()))
                return true;
    return false;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask,
                                                    bool firstOnly) {
    Sync();
    std::vector<Collider2D*> out;
    b2Vec2 p = ToB2(point);
    b2AABB box;
    // The small box only gathers candidates from the broad phase; TestPoint below decides.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    QueryCollector q([&](b2Fixture* f) {
        ColliderRecord* rec = RecordOf(f);
        if (!rec || !Accepts(*rec, layerMask) || !f->TestPoint(p)) return true;
        // A collider made of several pieces is listed once.
        if (std::find(out.begin(), out.end(), rec->collider) == out.end())
            out.push_back(rec->collider);
        return !firstOnly;
    });
    _world.QueryAABB(&q, box);
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vector2 center, float radius,
                                                     uint32_t layerMask, bool firstOnly) {
    Sync();
    std::vector<Collider2D*> out;
    radius = std::fabs(radius);
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    // A negative radius counts as its size, and a tiny or zero one is raised to MinRadius, so the
    // query still finds what lies at the centre.
    circle.m_radius = std::max(radius, MinRadius);
    // The circle's centre is already in world units, so its own transform must do nothing.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound = ToB2(center) - b2Vec2(circle.m_radius, circle.m_radius);
    box.upperBound = ToB2(center) + b2Vec2(circle.m_radius, circle.m_radius);
    QueryCollector q([&](b2Fixture* f) {
        ColliderRecord* rec = RecordOf(f);
        if (!rec || !Accepts(*rec, layerMask)) return true;
        if (std::find(out.begin(), out.end(), rec->collider) != out.end()) return true;
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            return true;
        out.push_back(rec->collider);
        return !firstOnly;
    });
    _world.QueryAABB(&q, box);
    return out;
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction,
                                                   float distance, uint32_t layerMask,
                                                   bool firstOnly) {
    std::vector<RaycastHit2D> hits;
    Vector2 dir = direction.Normalized();
    // The negated comparison makes a NaN distance count as no length too. Such a ray only reports
    // the colliders at its origin.
    bool zeroLength = dir == Vector2{} || !(distance > 0);
    // Colliders containing the origin are hit at distance 0.
    if (queriesStartInColliders || zeroLength) {
        // OverlapPoint brings the world up to date itself; the other branch has to call Sync.
        for (Collider2D* c : OverlapPoint(origin, layerMask, false))
            hits.push_back({c, origin, -dir, 0, 0});
    } else {
        Sync();
    }
    if (!zeroLength) {
        float length = std::isinf(distance) ? LongestRay : std::min(distance, LongestRay);
        b2Vec2 p1 = ToB2(origin);
        b2Vec2 p2 = ToB2(origin + dir * length);
        RayCollector ray(
            [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
                ColliderRecord* rec = RecordOf(f);
                if (!rec || !Accepts(*rec, layerMask)) return -1.0f;  // ignore, go on
                float d = fraction * length;
                // Each collider appears once, with its nearest hit. One that contains the origin
                // was entered above at distance 0 and keeps that entry, since no later hit is
                // nearer.
                auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit2D& h) {
                    return h.collider == rec->collider;
                });
                if (same == hits.end())
                    hits.push_back({rec->collider, FromB2(point), FromB2(normal), d, 0});
                else if (d < same->distance)
                    *same = {rec->collider, FromB2(point), FromB2(normal), d, 0};
                // Returning the fraction cuts the ray off at this hit, so only nearer fixtures are
                // reported from here on; 1 leaves the ray at full length to find all.
                return firstOnly ? fraction : 1.0f;
            });
        _world.RayCast(&ray, p1, p2);
    }
    // Box2D reports hits in no useful order. The stable sort leaves hits at equal distance, such
    // as several at the origin, in the order they were found.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.distance < y.distance;
    });
    // The fraction is of the distance asked for, not of the capped length: a hit at 5 on a ray of
    // 20 gives 0.25. Infinite and zero-length rays give 0.
    for (RaycastHit2D& h : hits)
        h.fraction = std::isinf(distance) || !(distance > 0) ? 0 : h.distance / distance;
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

}  // namespace engine::detail
