// Engine internals of 2D physics: the Box2D world and the records that tie
// its bodies, fixtures and joints to components. Only the physics sources
// include this; game code never does.
//
// Ownership: the world owns every record and every Box2D object. Components
// point at their record while they are registered (Collider2D::_record and
// friends); the world clears those pointers when it goes away first.
// Registration (Add.../Remove...) happens in the components' OnEnable and
// OnDisable and attaches colliders to their bodies at once; building joints
// and placing bodies that code moved wait for Sync(), which every fixed step
// and every query runs first.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
}  // namespace engine

namespace engine::detail {

struct ColliderRecord;

/// A Box2D body and the object whose transform it follows.
struct BodyRecord {
    GameObject* object = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;  ///< null: a static body of colliders without one
    std::vector<ColliderRecord*> colliders;
    unsigned version = 0;  ///< the transform's version when the body was last placed
    bool hasMove = false;  ///< MovePosition pending
    Vector2 moveTarget;
    bool hasMoveRotation = false;
    float moveRotation = 0;  ///< degrees
    size_t index = 0;        ///< position in PhysicsWorld::_bodies
};

/// The fixtures of one collider on the body that carries it.
struct ColliderRecord {
    Collider2D* collider = nullptr;
    Ref<Collider2D> ref;
    uint32_t id = 0;
    BodyRecord* body = nullptr;  ///< null until attached (next Sync)
    std::vector<b2Fixture*> fixtures;
    Affine2D relative;            ///< collider local -> body frame when the fixtures were built
    unsigned version = 0;         ///< the transform's version when last checked
    Transform* parent = nullptr;  ///< the transform's parent when attached
    int layer = 0;                ///< the object's layer the fixtures were filtered with
    bool dirty = true;            ///< outline, material or body changed: rebuild at Sync
    size_t index = 0;             ///< position in PhysicsWorld::_colliders
};

/// A Box2D revolute joint built from a HingeJoint2D.
struct JointRecord {
    HingeJoint2D* joint = nullptr;
    b2RevoluteJoint* b2joint = nullptr;
    bool dirty = true;  ///< settings changed: rebuild at Sync
    bool warned = false;
    Vector2 lastForce;  ///< newtons, last step
    float lastTorque = 0;
    Vector2 pull;  ///< newtons on this body: what code moving a body asked of the joint since the
                   ///< last step
    size_t index = 0;
};

/// The world and everything in it. One per Physics2D module.
class PhysicsWorld final : public b2ContactListener,
                           public b2DestructionListener,
                           public b2ContactFilter {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- registration (component OnEnable/OnDisable and setters) ---
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    /// The collider's outline, material or trigger flag changed.
    void ColliderChanged(Collider2D& c);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    /// Pushes the rigidbody's settings to its Box2D body.
    void ApplyBodySettings(BodyRecord& rec);
    void AddJoint(HingeJoint2D& j);
    void RemoveJoint(HingeJoint2D& j);

    // --- stepping ---
    /// Places moved bodies and colliders, attaches pending colliders, builds joints.
    void Sync();
    /// One fixed step: sync, step, write back, break joints, deliver contacts.
    void Step(float dt);
    /// Drops anything still tied to the object.
    void ObjectDestroyed(GameObject& object);

    // --- queries (each runs Sync first) ---
    bool IsTouching(const Collider2D& a, const Collider2D& b);
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                         uint32_t layerMask, bool firstOnly);
    std::vector<Collider2D*> OverlapPoint(Vector2 point, uint32_t layerMask, bool firstOnly);
    std::vector<Collider2D*> OverlapCircle(Vector2 center, float radius, uint32_t layerMask,
                                           bool firstOnly);
    int bodyCount() const { return static_cast<int>(_bodies.size()); }

    b2World& box2d() { return _world; }
    /// Rescales the body's mass to the rigidbody's mass after its fixtures changed.
    void UpdateMass(BodyRecord& rec);

    // --- layer collision matrix ---
    /// Whether colliders on the two layers (0-31) touch each other.
    bool LayersCollide(int a, int b) const {
        return ((_layerMasks[Layer(a)] >> Layer(b)) & 1u) != 0;
    }
    /// Sets whether the two layers touch; touching pairs that may no longer end at the next step.
    void SetLayersCollide(int a, int b, bool collide);
    /// Bit i set: colliders on the layer touch colliders on layer i.
    uint32_t LayerMask(int layer) const { return _layerMasks[Layer(layer)]; }
    void SetLayerMask(int layer, uint32_t mask);

    Vector2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;

private:
    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower id
        int count = 0;         // touching fixture pairs that the physics library reports
        int overlaps = 0;      // touching fixture pairs found by the kinematic overlap test
        bool delivered = false;
        bool flagged = false;                         // listed in _changed
        unsigned enteredAt = 0;                       // the delivery that reported the enter
        std::vector<ContactPoint2D> contacts;         // normals from a towards b
        Vector2 relativeVelocity;                     // b's velocity relative to a's
        std::vector<b2Contact*> touching;             // the library's touching contacts of the pair
        std::vector<ContactPoint2D> overlapContacts;  // points of the overlap test, normals a -> b
        bool touches() const { return count + overlaps > 0; }
    };
    enum class Phase { Enter, Stay, Exit };
    struct PairEvent {
        Ref<Collider2D> a, b;
        uint64_t key;
        bool trigger;
        Phase phase;
        std::vector<ContactPoint2D> contacts;  // normals from a towards b
        Vector2 relativeVelocity;              // b's relative to a's
    };
    /// One touching fixture pair found by the kinematic overlap test.
    struct Overlap {
        ColliderRecord* lo;
        ColliderRecord* hi;
        bool trigger;
        std::vector<ContactPoint2D> contacts;  // normals from lo towards hi
    };

    // b2ContactListener / b2DestructionListener
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void ContactChanged(b2Contact* contact, int delta);
    Pair& PairFor(ColliderRecord* lo, ColliderRecord* hi, bool trigger, uint64_t& key);
    void Flag(Pair& p, uint64_t key, bool trigger);
    void UpdateKinematicContacts();
    void OverlapsOf(BodyRecord& rec, std::vector<Overlap>& out);
    void RefilterAll();
    void StayContacts(const Pair& p, std::vector<ContactPoint2D>& out, Vector2& relativeVelocity);
    static int Layer(int layer) { return layer < 0 || layer > 31 ? 0 : layer; }

    BodyRecord& StaticRecordFor(GameObject& object);
    BodyRecord* OwnerFor(const Collider2D& c);
    void Detach(ColliderRecord& c);
    void Attach(ColliderRecord& c);
    void BuildFixtures(ColliderRecord& c);
    void DestroyFixtures(ColliderRecord& c);
    void DropBodyIfUnused(BodyRecord* rec);
    void DestroyBodyRecord(BodyRecord* rec);
    void ReattachBelow(GameObject& object);
    void MarkJointsOf(Rigidbody2D& rb);
    void BuildJoint(JointRecord& j);
    void DestroyJoint(JointRecord& j);
    void BreakJoints(float dt);
    void DeliverContacts();
    void WriteBack();
    void PullJoints(b2Body* moved);
    bool Accepts(const ColliderRecord& rec, uint32_t layerMask) const;
    b2Body* Ground();
    /// True when the library's step would change nothing: no awake body that
    /// moves and no refiltered pair or moved proxy waiting for it.
    bool Resting() const;

    b2World _world;
    b2Body* _ground = nullptr;
    std::vector<std::unique_ptr<BodyRecord>> _bodies;
    std::vector<std::unique_ptr<ColliderRecord>> _colliders;
    std::vector<std::unique_ptr<JointRecord>> _joints;
    std::unordered_map<const GameObject*, BodyRecord*> _byObject;
    std::unordered_map<uint64_t, Pair> _collisionPairs, _triggerPairs;
    std::vector<std::pair<uint64_t, bool>> _changed;      // (pair key, is trigger)
    std::vector<std::pair<uint64_t, bool>> _overlapping;  // pairs with overlaps > 0
    uint32_t _layerMasks[32];
    std::vector<Ref<HingeJoint2D>> _broken;
    float _stepDt = 0.02f;
    unsigned _deliveries = 0;  // DeliverContacts calls so far
    // Sync placed, attached or rebuilt something, or pairs were refiltered:
    // the next step runs the library's even with every body asleep (a
    // refiltered pair of sleeping bodies ends there, a moved proxy finds its
    // pairs there).
    bool _queued = true;
};

/// Box2D vector of an engine vector and back.
inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

/// Next stable collider id (never 0).
uint32_t NextColliderId();

}  // namespace engine::detail
