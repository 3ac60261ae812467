// The base of the 2D colliders (BoxCollider2D, CircleCollider2D,
// PolygonCollider2D).
//
// A collider's outline is given in its object's local space and placed in the
// world by the object's transform, scale included. A collider belongs to the
// body of the nearest enabled Rigidbody2D on its object or an ancestor; with
// none it is a static body that follows its transform when code moves it.
// The physics module (Physics2D.h) keeps the shapes in step with the
// transforms on every fixed step and before every query.
//
// A collider whose `enabled` is false, or whose object is inactive, is not in
// the physics world at all: it touches nothing, is found by no query and takes
// no pointer events.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Rigidbody2D;
namespace detail {
struct ColliderRecord;
class PhysicsWorld;
}  // namespace detail

/// One convex piece of a collider's outline in some space: a circle or a
/// counter-clockwise convex polygon of at most 8 vertices.
struct ColliderShape {
    bool isCircle = false;
    Vector2 center;               ///< circle centre
    float radius = 0;             ///< circle radius
    std::vector<Vector2> points;  ///< polygon vertices, counter-clockwise
};

/// Base of the 2D colliders. Not created directly.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// A trigger reports overlaps (OnTriggerEnter2D/Exit) and does not push.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool on);
    /// Offset of the outline from the object's pivot, local units.
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 offset);
    /// Friction coefficient against other colliders (default 0.4).
    float friction() const { return _friction; }
    void SetFriction(float f);
    /// Bounciness (restitution) 0 (none) to 1 (full bounce); default 0.
    float bounciness() const { return _bounciness; }
    void SetBounciness(float b);

    /// The world-space box around the outline as the transform places it now
    /// (z: the object's depth, zero thickness).
    Bounds bounds() const;
    /// True when the world point lies inside the outline (false when the
    /// collider is disabled or its object inactive).
    bool OverlapPoint(Vector2 worldPoint) const;
    /// True when this collider and the other touch or overlap now (both enabled).
    bool IsTouching(const Collider2D& other) const;
    /// The Rigidbody2D whose body carries this collider, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// The convex pieces of the outline in world space, as the transform places them now.
    std::vector<ColliderShape> WorldShapes() const;
    /// Number of convex pieces the outline is made of.
    int shapeCount() const { return static_cast<int>(WorldShapes().size()); }
    /// Distance from the world point to the outline (0 on or inside it).
    float DistanceToOutline(Vector2 worldPoint) const;

    // --- pointer area (input only; physics never sees it) ---
    /// Gives the collider a pointer area: the convex hull of its outline,
    /// grown evenly where it is narrower than minSize (world units) so that
    /// it is at least that wide across. The event system gives a press that
    /// falls in it but on no collider's outline to the nearest such piece
    /// (see EventSystem.h), so a hollow or thin piece is easy to pick up.
    void SetPointerArea(bool on, float minSize = 0);
    bool hasPointerArea() const { return _pointerArea; }
    float pointerMinSize() const { return _pointerMinSize; }
    /// True when the world point lies in the pointer area (false with none,
    /// or when the collider is disabled or its object inactive).
    bool OverlapPointerArea(Vector2 worldPoint) const;
    /// The pointer area's outline in world space: the hull, counter-clockwise
    /// (before the growth to minSize), and how far it is grown.
    std::vector<Vector2> PointerHull(float* growth = nullptr) const;
    /// The enabled colliders on the layers of the mask whose pointer area holds
    /// the world point, in no particular order.
    static std::vector<Collider2D*> PointerAreasAt(Vector2 worldPoint, uint32_t layerMask);

    /// Writes the convex pieces of the outline, mapped from local space by `toSpace`.
    virtual void BuildShapes(const Affine2D& toSpace, std::vector<ColliderShape>& out) const = 0;

    /// Enters the physics world (on its body, or as a static body).
    void OnEnable() final;
    /// Leaves the physics world; touching contacts end.
    void OnDisable() final;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    /// Subclasses call this when their outline changed (size, radius, paths).
    void OutlineChanged();

private:
    friend class detail::PhysicsWorld;
    detail::ColliderRecord* _record = nullptr;  // set while in the physics world
    uint32_t _physicsId = 0;                    // stable for the component's life
    bool _isTrigger = false;
    Vector2 _offset;
    float _friction = 0.4f;
    float _bounciness = 0;
    bool _pointerArea = false;
    float _pointerMinSize = 0;
};

}  // namespace engine
