/*
 * Stores only local values; world values are computed by walking up the parent chain on each call,
 * and world setters turn their argument back into local values. A change to the stored values ends
 * in Touch, which raises the version of the whole subtree so that holders of cached results
 * notice. SetParent and SetSiblingIndex keep the child lists and the scene's root list in step, so
 * that an object in a scene is listed either under its parent or among the roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ChangeStamp.h"
#include "engine/core/Check.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/ObjectStore.h"

namespace engine {

// The right-hand matrix acts first: a shift by 5 times a scale by 2 takes x = 1 to 2 * 1 + 5 = 7,
// while the other order gives 12.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // Dividing by a determinant this small would blow up the result; a uniform scale of 1e-7 gives
    // 1e-14 and counts as singular.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine2D r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    // The shift has to pass through the inverted linear part: with scale 2 and tx 6, a becomes 0.5
    // and tx -3, so 10 goes back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * Mathf::Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

void Transform::Touch() {
    ++_version;
    ChangeStamp::Advance();
    // World values depend on the ancestors, so the descendants' versions must rise too; the cost
    // grows with the size of the subtree.
    for (Transform* ch : _children) ch->Touch();
}

// Writing the value a transform already has changes nothing: animators and
// followers that hold a pose write it every frame, and a transform that
// stays put keeps its version (and the caches keyed on it) valid.
void Transform::SetLocalPosition(Vector3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    Touch();
}
void Transform::SetLocalEulerAngles(Vector3 e) {
    if (e == _localEuler) return;
    _localEuler = e;
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    if (s == _localScale) return;
    _localScale = s;
    Touch();
}

Affine2D Transform::localToWorld() const {
    Affine2D local = Affine2D::TRS(_localPosition.XY(), _localEuler.z, _localScale.XY());
    return _parent ? _parent->localToWorld() * local : local;
}

Vector3 Transform::position() const {
    if (!_parent) return _localPosition;
    Vector2 p = _parent->localToWorld().Apply(_localPosition.XY());
    Vector3 pp = _parent->position();
    // Depth bypasses the x-y matrix: a parent at z 10 with z scale 2 and a local z of 3 give 16,
    // and SetPosition solves back (16 - 10) / 2 = 3.
    return {p.x, p.y, pp.z + _localPosition.z * _parent->lossyScale().z};
}

void Transform::SetPosition(Vector3 p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    Vector2 local = _parent->localToWorld().Inverse().Apply(p.XY());
    float pz = _parent->position().z;
    float sz = _parent->lossyScale().z;
    float lz = std::fabs(sz) > 1e-12f ? (p.z - pz) / sz : p.z - pz;
    SetLocalPosition({local.x, local.y, lz});
}

float Transform::rotationZ() const {
    return _parent ? _parent->rotationZ() + _localEuler.z : _localEuler.z;
}

Vector3 Transform::eulerAngles() const {
    Vector3 e = _localEuler;
    // The sum is not wrapped: 270 under a parent at 180 reads 450. SetEulerAngles relies on this
    // when it subtracts the parent's angles.
    for (Transform* p = _parent; p; p = p->_parent) e = e + p->_localEuler;
    return e;
}

void Transform::SetEulerAngles(Vector3 e) {
    Vector3 parentE = _parent ? _parent->eulerAngles() : Vector3{};
    SetLocalEulerAngles(e - parentE);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s = Vector3::Scale(s, p->_localScale);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 p = localToWorld().Apply(local.XY());
    return {p.x, p.y, position().z + local.z * lossyScale().z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector2 p = localToWorld().Inverse().Apply(world.XY());
    float sz = lossyScale().z;
    float dz = world.z - position().z;
    return {p.x, p.y, std::fabs(sz) > 1e-12f ? dz / sz : dz};
}

void Transform::RotateZ(float degrees) {
    _localEuler.z += degrees;
    Touch();
}

Transform& Transform::GetChild(int i) const {
    ENGINE_CHECK(i >= 0 && i < childCount(), "Transform::GetChild(" + std::to_string(i) + ") on '" +
                                                 gameObject().name() + "': it has " +
                                                 std::to_string(childCount()) +
                                                 " children; test childCount() first");
    return *_children[static_cast<size_t>(i)];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* ch : _children)
        if (ch->gameObject().name() == name) return ch;
    return nullptr;
}

// Each step takes the first child of that name and does not go back to try a namesake. An empty
// path gives this transform, and "Panel/" finds Panel.
Transform* Transform::FindPath(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        t = t->Find(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

namespace {
// Null for an object without a scene; if it has no parent either, its sibling index is 0 and
// reordering does nothing.
std::vector<GameObject*>* RootList(GameObject& g) {
    return g.scene() ? &static_cast<SceneData*>(g.scene())->roots : nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    if (auto* roots = RootList(*_owner)) {
        auto it = std::find(roots->begin(), roots->end(), _owner);
        return static_cast<int>(it - roots->begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& v = _parent->_children;
        std::erase(v, this);
        // Clamped after the removal, so the index counts the list without this transform: moving A
        // to 2 in A, B, C leaves B, C and gives B, C, A.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
        _parent->Touch();
    } else if (auto* roots = RootList(*_owner)) {
        std::erase(*roots, _owner);
        index = std::clamp(index, 0, static_cast<int>(roots->size()));
        roots->insert(roots->begin() + index, _owner);
    }
}

void Transform::SetAsLastSibling() {
    // Larger than a real list; the clamp in SetSiblingIndex turns it into the end.
    SetSiblingIndex(1 << 30);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& t) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == &t) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf is also true for the transform itself, so self-parenting is refused too. A cycle
    // would make the walks through the hierarchy endless.
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("SetParent: '" + _owner->name() +
                        "' cannot become a child of its own descendant");
        return;
    }
    if (parent && parent->gameObject().isTemplate() != _owner->isTemplate()) {
        Debug::LogError(
            "SetParent: '" + _owner->name() +
            "' cannot move between a template and a scene; Instantiate the template instead");
        return;
    }
    // Read before the links change, because the getters walk the old parents.
    Vector3 worldPos = position();
    Vector3 worldEuler = eulerAngles();
    Vector3 worldScale = lossyScale();

    if (_parent) {
        std::erase(_parent->_children, this);
    } else if (auto* roots = RootList(*_owner)) {
        std::erase(*roots, _owner);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        Scene* s = parent->gameObject().scene();
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->_owner->_scene = s;
            for (Transform* ch : t->_children) stack.push_back(ch);
        }
    } else if (auto* roots = RootList(*_owner)) {
        // The owner still names the scene it had under its old parent, so it becomes the last root
        // there.
        roots->push_back(_owner);
    }
    if (worldPositionStays) {
        Vector3 ps = parent ? parent->lossyScale() : Vector3{1, 1, 1};
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        // World scale 6 under a parent scaled 2 is stored as 3.
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        SetEulerAngles(worldEuler);
        SetPosition(worldPos);
    }
    // Needed even after the setters above, which return early on an unchanged value: the same
    // local values can mean another place under the new parent.
    Touch();
    if (!_owner->isTemplate()) {
        bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
        _owner->RefreshActive(parentActive);
    }
}

}  // namespace engine
