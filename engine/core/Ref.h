// Weak references to scene objects and components.
//
// Game code never keeps raw pointers to objects or components across frames;
// it keeps a Ref. A Ref names its target through a generation-checked slot
// table, so once the target has been destroyed the Ref reads as absent
// (`if (!ref)`), and a slot reused by a new object never revives an old Ref.
// A component Ref is stored as (object, component slot).
//
// Absent means gone or going: from the moment Destroy() is requested for an
// object (or for one of its ancestors) or for a component, every Ref to it
// reads as absent, in the same frame, although the object itself is freed
// only at the end of the frame. GameObject::GetComponent gives the same
// answer: it skips components whose destruction was requested and finds
// nothing on an object whose destruction was requested. So a Ref and a
// lookup never disagree about whether something is there.
//
// Dereferencing an absent Ref (`->`, `*`) is a failed ENGINE_CHECK, never a
// silent null dereference: test `if (ref)` first, or use get() and test it.
//
// Instantiate re-points refs: while a tree is being cloned, copying a Ref that
// points into the source tree yields a Ref to the matching clone. This is what
// makes the copy constructors of components produce a clone whose refs point
// at its own parts, with no code in the components themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Check.h"

namespace engine {

class GameObject;
class Component;
class Transform;

/// Identity of a live object: a slot of the object table and its generation.
struct ObjectId {
    uint32_t index = 0;  ///< 0 is never used, so a default id names nothing
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

namespace detail {
/// The object in the slot, or null when it is gone or its destruction was requested.
GameObject* ResolveObject(ObjectId id);
/// The component at the slot of the object, or null when it (or its object)
/// is gone or its destruction was requested.
Component* ResolveComponent(ObjectId id, uint32_t slot);
/// Fails the check for dereferencing an absent ref (out of line: keeps Ref small).
[[noreturn]] void AbsentRefDereferenced(const std::type_info& type);
/// The identity a copied ref must take while a tree is being cloned.
ObjectId RemapForClone(ObjectId id);
/// The object id and component slot of a live component.
ObjectId ObjectIdOf(const GameObject* go);
ObjectId ObjectIdOfComponent(const Component* c, uint32_t* slot);
}  // namespace detail

/// A weak reference to a GameObject, its Transform or one of its components.
template <class T>
class Ref {
    static constexpr bool IsObject = std::is_same_v<std::remove_const_t<T>, GameObject>;
    static constexpr bool IsTransform = std::is_same_v<std::remove_const_t<T>, Transform>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
    /// Refers to the given object or component (null gives an empty ref).
    Ref(T* target) { Assign(target); }   // NOLINT
    Ref(T& target) { Assign(&target); }  // NOLINT
    Ref(const Ref& o) : _id(detail::RemapForClone(o._id)), _slot(o._slot) {}
    Ref& operator=(const Ref& o) {
        _id = detail::RemapForClone(o._id);
        _slot = o._slot;
        return *this;
    }
    /// A ref to a derived component converts to a ref to its base.
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& o)
        : _id(detail::RemapForClone(o.id())), _slot(o.slot()) {}

    /// The target, or null when it is absent (destroyed or destruction requested).
    T* get() const {
        if constexpr (IsObject) {
            return detail::ResolveObject(_id);
        } else if constexpr (IsTransform) {
            GameObject* go = detail::ResolveObject(_id);
            return go ? TransformOf(go) : nullptr;
        } else {
            return static_cast<T*>(detail::ResolveComponent(_id, _slot));
        }
    }
    /// The target; an absent target fails an ENGINE_CHECK.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    /// True when both name the same target (two absent refs are equal).
    bool operator==(const Ref& o) const {
        T* a = get();
        return a == o.get();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    /// True when this ref was made for target, even while target is being
    /// destroyed (engine bookkeeping in OnDisable/OnDestroy; game code tests
    /// `if (ref)` or compares refs).
    bool RefersTo(const T* target) const {
        Ref named;
        named.Assign(const_cast<T*>(target));
        return named._id == _id && named._slot == _slot;
    }
    /// Forgets the target.
    void Reset() { _id = {}, _slot = 0; }

    ObjectId id() const { return _id; }
    uint32_t slot() const { return _slot; }

private:
    T* Checked() const {
        T* t = get();
        if (!t) [[unlikely]]
            detail::AbsentRefDereferenced(typeid(T));
        return t;
    }
    static Transform* TransformOf(GameObject* go);
    void Assign(T* target) {
        if (!target) return;
        if constexpr (IsObject) {
            _id = detail::ObjectIdOf(target);
        } else if constexpr (IsTransform) {
            _id = detail::ObjectIdOf(TransformOwner(target));
        } else {
            _id = detail::ObjectIdOfComponent(target, &_slot);
        }
    }
    static GameObject* TransformOwner(Transform* t);

    ObjectId _id{};
    uint32_t _slot = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return (static_cast<size_t>(r.id().index) << 32) ^ r.id().generation ^ (r.slot() << 20);
    }
};
