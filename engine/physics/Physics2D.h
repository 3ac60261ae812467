// The 2D physics module and its queries.
//
// One world (gravity (0, -9.81) by default) steps on every fixed step of the
// engine (Time::fixedDeltaTime(), 0.02 s), after the components'
// FixedUpdate. Each step:
//   1. bodies and colliders whose transforms code moved since the last step
//      are placed where the transforms say (Transform::version());
//   2. the world steps;
//   3. dynamic and kinematic bodies write their position and rotation back
//      to their transforms;
//   4. joints whose force or torque exceeded their break limits break
//      (IJointBreakHandler::OnJointBreak2D, see HingeJoint2D.h);
//   5. kinematic bodies with useFullKinematicContacts are tested against the
//      static and kinematic colliders they overlap (the physics library
//      only makes contacts with a dynamic body);
//   6. contacts that began or ended are delivered to the enabled components
//      of both objects (and of the objects carrying their bodies):
//      OnCollisionEnter2D/Exit2D, or OnTriggerEnter2D/Exit2D when either
//      collider is a trigger; then every pair that was already touching
//      before this step and still is hears OnCollisionStay2D or
//      OnTriggerStay2D. Delivery happens after the step, never inside
//      the physics library's callbacks, so handlers may create, move,
//      disable and Destroy() objects freely (destruction waits for the end
//      of the frame; DestroyImmediate is refused there, see Component.h);
//      what they change shows from the next step. A contact that begins and ends between two deliveries
//      reports nothing; one collider pair reports one enter however many
//      pieces touch.
// Contacts need a dynamic body on at least one side, or a kinematic one with
// useFullKinematicContacts. Colliders on two layers that the collision
// matrix keeps apart (IgnoreLayerCollision) make no contacts and no trigger
// overlaps (a collider's layer is its own object's, read at every step). The
// matrix belongs to the module, so a new boot of the engine starts with every
// layer touching every layer. IsTouching and the overlap queries test the shapes
// as they are placed now and work for any pair, static ones and ignored
// layers included (queries choose layers by their own masks).
//
// The module is added by whoever boots the engine; the first collider or body
// that needs it adds it when it is missing. Queries place moved bodies first,
// so they see what the transforms say now. Queries may be made from any
// component callback; they must not be made from another thread.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;
namespace detail {
class PhysicsWorld;
}

/// The result of a ray cast: empty (false) when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;  ///< the collider hit, or null
    Vector2 point;                   ///< where the ray met it, world units
    Vector2 normal;                  ///< surface normal there (unit)
    float distance = 0;              ///< from the origin, world units
    float fraction = 0;              ///< distance / the ray's length
    /// True when something was hit.
    explicit operator bool() const { return collider != nullptr; }
    /// The body carrying the collider, or null.
    Rigidbody2D* rigidbody() const;
    /// The transform of the collider's object (null when nothing was hit).
    Transform* transform() const;
};

/// The 2D physics module (an EngineModule) and its static queries.
class Physics2D final : public EngineModule {
public:
    /// Every layer.
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    /// The layer that rays skip by default ("Ignore Raycast", layer 2).
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    /// The default mask of ray casts and overlap queries: every layer but Ignore Raycast.
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    /// A ray with no length limit.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    /// Hook order among modules (FixedStep and OnObjectDestroyed).
    static constexpr int HookOrder = 0;

    Physics2D();
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// The module of the running engine, added when missing.
    static Physics2D& Instance();
    /// The module of the running engine, or null (never adds one).
    static Physics2D* current();

    /// World gravity, world units per second squared (default (0, -9.81)).
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    /// Whether ray casts and overlap queries find triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    /// Whether a ray starting inside a collider hits it at distance 0 (default true).
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);

    /// Makes colliders on layerA and layerB (0-31, either order, may be the
    /// same) pass through each other without contacts or trigger events
    /// (ignore = true), or touch again (false). Touching pairs end with an
    /// exit at the next step. Out-of-range layers are refused with an error line.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    /// True when colliders on the two layers ignore each other.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// The layers that colliders on `layer` touch (bit i: layer i; all by default).
    static uint32_t GetLayerCollisionMask(int layer);
    /// Sets the layers that colliders on `layer` touch (the matrix stays symmetric).
    static void SetLayerCollisionMask(int layer, uint32_t mask);

    /// True when the two colliders touch or overlap now (both enabled and active).
    static bool IsTouching(const Collider2D& a, const Collider2D& b);
    /// The first collider on the layers of the mask along the ray from origin
    /// in direction (need not be unit length), up to distance world units.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                uint32_t layerMask = DefaultRaycastLayers);
    /// Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = Infinity,
                                                uint32_t layerMask = DefaultRaycastLayers);
    /// A collider containing the world point, or null.
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = DefaultRaycastLayers);
    /// Every collider containing the world point.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    uint32_t layerMask = DefaultRaycastLayers);
    /// A collider overlapping the circle (world centre and radius), or null.
    static Collider2D* OverlapCircle(Vector2 center, float radius,
                                     uint32_t layerMask = DefaultRaycastLayers);
    /// Every collider overlapping the circle.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     uint32_t layerMask = DefaultRaycastLayers);
    /// Places every body and collider where its transform says now (queries do this themselves).
    static void SyncTransforms();
    /// Number of bodies in the world (static colliders count as bodies).
    static int bodyCount();

    /// One physics step of dt seconds (see the numbered list at the top).
    void FixedStep(float dt) override;
    /// Drops whatever of the object is still in the world.
    void OnObjectDestroyed(GameObject& object) override;
    /// HookOrder.
    int Order() const override { return HookOrder; }

    /// The world (engine internals).
    detail::PhysicsWorld& world() { return *_world; }

private:
    std::unique_ptr<detail::PhysicsWorld> _world;
};

}  // namespace engine
