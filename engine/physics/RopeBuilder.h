// Ropes made of physics: a chain of small dynamic bodies (box segments)
// linked by hinges, hanging from a fixed point of the world or from a body,
// and able to hold an object at its free end by a breakable hinge. Pulling
// the held object away harder than the break force (dragging it off, see
// HingeJoint2D.h) frees it; the rope stays.
//
// The rope's objects live under one root object ("<name>", under
// settings.parent): segment i is "<name>_Segment<i>", counted from the
// anchor. The root itself carries no body; move the anchor body (or build a
// new rope) to move a rope, not the root. Destroying the root removes the
// rope; the held object keeps its hinge component, which then holds nothing,
// and falls.
//
// Segments are on settings.layer; a game keeps ropes from catching each
// other or other pieces with Physics2D::IgnoreLayerCollision. Neighbouring
// segments never collide with each other, nor the end segment with the held
// object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeJoint2D.h"

namespace engine {

class GameObject;
class Rigidbody2D;
class Sprite;
class Transform;

/// How a rope is built.
struct RopeSettings {
    std::string name = "Rope";          ///< name of the root object (segments add a suffix)
    Transform* parent = nullptr;        ///< the root object goes under it (null: the scene root)
    Vector2 anchor;                     ///< world point the rope hangs from
    Rigidbody2D* anchorBody = nullptr;  ///< body the first segment hangs from (null: the world)
    Vector2 direction{0, -1};           ///< from the anchor along the rope as built (normalised)
    int segmentCount = 10;              ///< number of segments (at least 1)
    float segmentLength = 0.3f;         ///< world units, anchor to anchor
    float segmentWidth = 0.1f;          ///< world units (the collider's and picture's width)
    float segmentMass = 0.1f;           ///< kilograms per segment
    float drag = 0.2f;                  ///< linear damping of the segments, per second
    float angularDrag = 1.0f;           ///< angular damping of the segments, per second
    int layer = 0;                      ///< layer of the segments (0-31)

    Rigidbody2D* load = nullptr;  ///< held at the free end (moved there), or null
    Vector2 loadAnchor;           ///< the point of the load that hangs at the end, its local units
    float breakForce = HingeJoint2D::Unbreakable;   ///< of the end hinge, newtons
    float breakTorque = HingeJoint2D::Unbreakable;  ///< of the end hinge, newton-metres

    bool visible = true;  ///< segments get a SpriteRenderer
    std::shared_ptr<Sprite>
        segmentSprite;  ///< its picture (null: a rounded bar of the segment's size)
    Color color = Color::FromBytes(150, 100, 60);  ///< tint of the segments
    int sortingOrder = 0;                          ///< of the segments' renderers
};

/// A built rope; everything in it is a weak reference (empty once destroyed).
struct Rope {
    Ref<GameObject> root;                    ///< holds the segments
    std::vector<Ref<Rigidbody2D>> segments;  ///< from the anchor to the free end
    std::vector<Ref<HingeJoint2D>>
        joints;                  ///< joints[i] hangs segment i from the one before (or the anchor)
    Ref<HingeJoint2D> endJoint;  ///< holds the load (on the load's object); empty without one
    float segmentLength = 0;     ///< world units

    /// World position of the free end as the last segment is placed now
    /// (the anchor when the rope is gone).
    Vector2 EndPoint() const;
    /// True while the end hinge holds its load to the rope (not broken, not
    /// destroyed, the last segment still there).
    bool holdsLoad() const;
};

/// Builds ropes of hinged segments.
class RopeBuilder {
public:
    /// Builds the rope, straight from the anchor along the direction, with its
    /// load at the end when settings.load is set. Needs a booted engine; not
    /// during a physics callback's world change (joints build at the next step).
    static Rope Build(const RopeSettings& settings);
    /// Hangs `load` from the rope's free end by a hinge at the load's local
    /// point; moves the load there first when moveLoad is set. The hinge
    /// (a HingeJoint2D on the load's object) replaces rope.endJoint.
    static Ref<HingeJoint2D> Attach(Rope& rope, Rigidbody2D& load, Vector2 localAnchor,
                                    float breakForce = HingeJoint2D::Unbreakable,
                                    float breakTorque = HingeJoint2D::Unbreakable,
                                    bool moveLoad = true);
};

}  // namespace engine
