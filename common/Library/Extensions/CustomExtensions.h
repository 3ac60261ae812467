// Child queries on a scene object: its direct children's objects, or their
// first components of one type, one entry per child.
#pragma once

#include <vector>

#include "common/detail/ObjectAccess.h"

namespace Library::Extensions::CustomExtensions {

/// The direct children's objects, in child order (empty for an absent object).
template <class Node>
std::vector<engine::GameObject*> GetChildObjects(Node&& node) {
    std::vector<engine::GameObject*> out;
    engine::Transform* t = common_detail::TransformOf(std::forward<Node>(node));
    if (!t) return out;
    for (engine::Transform* child : t->children()) out.push_back(&child->gameObject());
    return out;
}

/// For each direct child, in order, its first component of type T, or null
/// when it has none: one entry per child.
template <class T, class Node>
std::vector<T*> GetChildComponents(Node&& node) {
    std::vector<T*> out;
    engine::Transform* t = common_detail::TransformOf(std::forward<Node>(node));
    if (!t) return out;
    for (engine::Transform* child : t->children())
        out.push_back(child->gameObject().GetComponent<T>());
    return out;
}

}  // namespace Library::Extensions::CustomExtensions
