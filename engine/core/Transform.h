// The transform of a scene object: its place in the hierarchy (parent and
// ordered children) and its local position, rotation and scale.
//
// The scene is 2D: rotation is about z (degrees, counter-clockwise with y up);
// x and y of the Euler angles are stored but take no part in the world matrix.
// z of the position is depth (smaller z is nearer the camera) and is carried
// through the hierarchy by adding the parent's world z. World getters compose
// the parents' transforms; world setters solve for the local values.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// 2D affine matrix: [a c tx; b d ty] maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    /// Transforms a point.
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Transforms a direction (no translation).
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// This followed by nothing: this * o (o applied first).
    Affine2D operator*(const Affine2D& o) const;
    /// The inverse (identity for a singular matrix).
    Affine2D Inverse() const;
    /// Translation, rotation (degrees) and scale, applied scale first.
    static Affine2D TRS(Vector2 t, float degrees, Vector2 s);
};

/// Position, rotation, scale and hierarchy of one object. Owned by its object.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform belongs to.
    GameObject& gameObject() const { return *_owner; }

    // --- local values (relative to the parent) ---
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    /// Euler angles in degrees; only z rotates the object.
    Vector3 localEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);

    // --- world values ---
    /// World position (world units; z is depth).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    /// World rotation about z, degrees.
    float rotationZ() const;
    /// World Euler angles (x and y are the local ones summed; z is the world rotation).
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    /// Product of the scales down the hierarchy (ignores rotation skew).
    Vector3 lossyScale() const;
    /// Local-to-world matrix of the x-y plane.
    Affine2D localToWorld() const;
    /// Maps a local point to world space.
    Vector3 TransformPoint(Vector3 local) const;
    /// Maps a world point to local space.
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Moves by the offset, in world space.
    void Translate(Vector3 offset) { SetPosition(position() + offset); }
    /// Rotates about z by degrees.
    void RotateZ(float degrees);

    // --- hierarchy ---
    /// The parent, or null for a root object.
    Transform* parent() const { return _parent; }
    /// Moves the object under a new parent (null: scene root), keeping its
    /// world position, rotation and scale when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Number of direct children.
    int childCount() const { return static_cast<int>(_children.size()); }
    /// The i-th direct child, in order.
    Transform& GetChild(int i) const;
    /// Direct children, in order (a copy: safe to change the hierarchy while walking it).
    std::vector<Transform*> children() const { return _children; }
    /// The first direct child with this name, or null.
    Transform* Find(std::string_view name) const;
    /// Finds by a path of child names separated by "/" ("Panel/Button").
    Transform* FindPath(std::string_view path) const;
    /// Index among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The root of this hierarchy.
    Transform& root();
    /// True when this is t or lies below it.
    bool IsChildOf(const Transform& t) const;
    /// Called when this transform or an ancestor moved (engine: colliders, renderers).
    unsigned version() const { return _version; }

private:
    friend class GameObject;
    friend struct Lifecycle;
    friend GameObject& InstantiateAt(const GameObject&, Transform*, const Vector3*, float);
    void Touch();
    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;  // owned through GameObject
    Vector3 _localPosition{};
    Vector3 _localEuler{};
    Vector3 _localScale{1, 1, 1};
    unsigned _version = 0;
};

}  // namespace engine
