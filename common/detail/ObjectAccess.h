// Internal helpers of the common library: the scene object behind the
// different ways game code names one (pointer, reference, weak ref, a
// component or a transform), so that one helper serves all of them.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace common_detail {

/// The object itself.
inline engine::GameObject* ObjectOf(engine::GameObject* go) {
    return go;
}
inline engine::GameObject* ObjectOf(engine::GameObject& go) {
    return &go;
}
/// The object of a transform.
inline engine::GameObject* ObjectOf(engine::Transform* t) {
    return t ? &t->gameObject() : nullptr;
}
inline engine::GameObject* ObjectOf(engine::Transform& t) {
    return &t.gameObject();
}
/// The object a component is attached to.
template <class C>
requires std::derived_from<C, engine::Component> engine::GameObject* ObjectOf(C* c) {
    return c ? &c->gameObject() : nullptr;
}
/// The target of a weak ref, or null when it is absent.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& r) {
    return ObjectOf(r.get());
}

/// The transform behind any of the above, or null when absent.
template <class X>
engine::Transform* TransformOf(X&& x) {
    engine::GameObject* go = ObjectOf(std::forward<X>(x));
    return go ? &go->transform() : nullptr;
}

/// True when the entry names nothing (a null pointer, an empty or dead ref).
template <class E>
bool IsAbsent(const E& e) {
    if constexpr (std::is_pointer_v<E>) {
        return e == nullptr;
    } else {
        return !static_cast<bool>(e);
    }
}

/// Text of an entry of a text list: an absent text (null pointer, empty
/// optional) reads as empty.
inline std::string_view TextOf(std::string_view s) {
    return s;
}
inline std::string_view TextOf(const char* s) {
    return s ? std::string_view(s) : std::string_view();
}
inline std::string_view TextOf(const std::optional<std::string>& s) {
    return s ? std::string_view(*s) : std::string_view();
}

}  // namespace common_detail
