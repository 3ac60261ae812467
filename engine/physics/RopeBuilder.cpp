/*
 * Builds a chain of box segments from the anchor outwards, each hinged at its top to the one
 * before, and optionally hangs a load at the free end. Build places every segment before adding
 * its hinge and then hands the load to Attach, which finds the end through Rope::EndPoint. The
 * Rope holds weak references, so its methods must cope with destroyed parts.
 */
#include "engine/physics/RopeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Walks back from the free end to the last segment still alive and returns the middle of its lower
// edge; for length 0.3 that is local (0, -0.15).
Vector2 Rope::EndPoint() const {
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
        if (Rigidbody2D* last = it->get())
            return last->transform().TransformPoint({0, -segmentLength / 2, 0}).XY();
    return {};
}

bool Rope::holdsLoad() const {
    HingeJoint2D* j = endJoint.get();
    // A hinge whose destruction is merely requested can still be reached through the reference, so
    // it is ruled out explicitly.
    return j && !j->isBroken() && !j->isDestroyRequested() && j->connectedBody() != nullptr;
}

Rope RopeBuilder::Build(const RopeSettings& s) {
    Rope rope;
    const int count = std::max(1, s.segmentCount);
    const float length = std::max(1e-3f, s.segmentLength);
    const float width = std::max(1e-3f, s.segmentWidth);
    rope.segmentLength = length;
    Vector2 dir = s.direction.Normalized();
    // A zero direction has no angle, so the rope then hangs straight down.
    if (dir == Vector2{}) dir = {0, -1};
    // Segments stand along their local y axis, top (+y) towards the anchor.
    const float degrees = std::atan2(dir.y, dir.x) * Mathf::Rad2Deg + 90.0f;
    const int layer = std::clamp(s.layer, 0, 31);
    if (layer != s.layer)
        Debug::LogWarning("RopeBuilder: layer " + std::to_string(s.layer) + " is not 0-31; using " +
                          std::to_string(layer));

    GameObject& root = GameObject::Create(s.name, s.parent);
    root.SetLayer(layer);
    rope.root = Ref<GameObject>(&root);
    std::shared_ptr<Sprite> picture = s.segmentSprite;
    if (s.visible && !picture) {
        // Width 0.1 and length 0.3 give 10 by 30, with 4 as the third argument; the lower bounds
        // keep very thin segments drawable.
        int w = std::max(2, static_cast<int>(std::lround(width * 100)));
        int h = std::max(2, static_cast<int>(std::lround(length * 100)));
        picture = Sprite::RoundedRect(w, h, std::max(1, w / 2 - 1));
    }

    Rigidbody2D* previous = s.anchorBody;
    for (int i = 0; i < count; ++i) {
        GameObject& seg =
            GameObject::Create(s.name + "_Segment" + std::to_string(i), &root.transform());
        seg.SetLayer(layer);
        // Centres lie half a length past each joint: with length 0.3 they are 0.15, 0.45 and 0.75
        // from the anchor, so neighbouring ends meet.
        Vector2 at = s.anchor + dir * (length * (static_cast<float>(i) + 0.5f));
        seg.transform().SetPosition({at.x, at.y, root.transform().position().z});
        // Straight down, atan2 gives -90 and the sum is 0; along +x it is 90, which turns local -y
        // towards +x.
        seg.transform().SetEulerAngles({0, 0, degrees});
        if (picture) {
            auto& r = seg.AddComponent<SpriteRenderer>();
            r.SetSprite(picture);
            r.SetColor(s.color);
            r.SetSortingOrder(s.sortingOrder);
        }
        seg.AddComponent<BoxCollider2D>().SetSize({width, length});
        auto& body = seg.AddComponent<Rigidbody2D>();
        body.SetMass(std::max(1e-4f, s.segmentMass));
        body.SetDrag(std::max(0.0f, s.drag));
        body.SetAngularDrag(std::max(0.0f, s.angularDrag));
        auto& hinge = seg.AddComponent<HingeJoint2D>();
        hinge.SetAnchor({0, length / 2});
        // With a body to hang from, the connected anchor is left to the joint, which relies on the
        // segment being in place already.
        if (previous) {
            hinge.SetConnectedBody(previous);
        } else {
            hinge.SetAutoConfigureConnectedAnchor(false);
            hinge.SetConnectedAnchor(s.anchor);  // the world point
        }
        rope.segments.emplace_back(&body);
        rope.joints.emplace_back(&hinge);
        previous = &body;
    }
    if (s.load) Attach(rope, *s.load, s.loadAnchor, s.breakForce, s.breakTorque, true);
    return rope;
}

Ref<HingeJoint2D> RopeBuilder::Attach(Rope& rope, Rigidbody2D& load, Vector2 localAnchor,
                                      float breakForce, float breakTorque, bool moveLoad) {
    Rigidbody2D* last = rope.segments.empty() ? nullptr : rope.segments.back().get();
    if (!last) {
        Debug::LogError("RopeBuilder: the rope has no segments left; '" + load.name() +
                        "' is not attached");
        return {};
    }
    Vector2 end = rope.EndPoint();
    if (moveLoad) {
        Transform& t = load.transform();
        Vector2 held = t.TransformPoint({localAnchor.x, localAnchor.y, 0}).XY();
        Vector3 p = t.position();
        // Shifts the load by end minus held, keeping its rotation and z. With the pivot at (5, 0),
        // the held point at (5, 1) and the end at (0, -3), the pivot goes to (0, -4).
        t.SetPosition({p.x + end.x - held.x, p.y + end.y - held.y, p.z});
    }
    auto& hinge = load.gameObject().AddComponent<HingeJoint2D>();
    hinge.SetAnchor(localAnchor);
    hinge.SetConnectedBody(last);
    hinge.SetBreakForce(breakForce);
    hinge.SetBreakTorque(breakTorque);
    rope.endJoint = Ref<HingeJoint2D>(&hinge);
    return rope.endJoint;
}

}  // namespace engine
