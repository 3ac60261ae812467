// ComponentCast<T>(component): what dynamic_cast<T*> gives, for the lookups
// by class that run every frame (GetComponent of a base class or an
// interface). Whether a component is a T, and where the T sits in it,
// depends only on the component's own class, so the answer is worked out
// with one dynamic_cast per class and T and kept; later calls look it up
// by the class's type_info. (A dynamic_cast walks the class tree and, with
// type names compared as strings across shared libraries, costs some
// hundreds of instructions a call.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

/// The component as a T, or null when it is none (as dynamic_cast).
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t NotT = PTRDIFF_MIN;
    // Per thread, so that no lock is needed; each thread learns each class once.
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(*c);
    auto it = offsets.find(type);
    if (it == offsets.end()) {
        T* t = dynamic_cast<T*>(c);
        const std::ptrdiff_t offset =
            t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : NotT;
        it = offsets.emplace(type, offset).first;
    }
    if (it->second == NotT) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}

}  // namespace engine
