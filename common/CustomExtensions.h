// Helpers on lists of scene objects, the list and dictionary shuffles, and
// the collection of a node's child components, as game code uses them
// without the library namespace.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "common/Library/Extensions/CollectionsExtension.h"
#include "common/Library/Extensions/DictionaryExtension.h"
#include "common/detail/ObjectAccess.h"
#include "engine/core/Debug.h"

namespace CustomExtensions {

/// Sets each object active, in sequence order.
template <std::ranges::input_range Objects>
void EnableAll(Objects&& objects) {
    Library::Extensions::CollectionsExtension::EnableAll(std::forward<Objects>(objects));
}
/// Sets each object inactive.
template <std::ranges::input_range Objects>
void DisableAll(Objects&& objects) {
    Library::Extensions::CollectionsExtension::DisableAll(std::forward<Objects>(objects));
}
/// Removes every absent entry; the others keep their order.
template <class E, class A>
void RemoveAllNullObjects(std::vector<E, A>& list) {
    Library::Extensions::CollectionsExtension::RemoveAllNullObjects(list);
}
/// Switches on the first 2D collider of each object, walking the sequence
/// itself; an object without one is reported on the error log and skipped.
template <std::ranges::input_range Objects>
void EnableAllColliders(Objects&& objects) {
    for (auto&& o : objects)
        common_detail::SetFirstCollider2DEnabled(common_detail::ObjectOf(o), true);
}
/// Switches off the first 2D collider of each object; as EnableAllColliders.
template <std::ranges::input_range Objects>
void DisableAllColliders(Objects&& objects) {
    for (auto&& o : objects)
        common_detail::SetFirstCollider2DEnabled(common_detail::ObjectOf(o), false);
}
/// Shuffles the list in place with the engine's shared random generator.
template <common_detail::ShufflableList List>
void Shuffle(List& list) {
    Library::Extensions::CollectionsExtension::Shuffle(list);
}
/// A new insertion-ordered dictionary with the same pairs in a random order.
template <common_detail::DictionaryLike Dict>
auto Shuffle(const Dict& dictionary) {
    return Library::Extensions::DictionaryExtension::Shuffle(dictionary);
}

/// For each direct child of the node, in child order, appends that child's
/// first component of type T to the list, or null when it has none. An error
/// on the way (an absent node) is written to the error log; what was
/// appended before it stays.
template <class T, class Node>
void AddAllChildComponents(std::vector<T*>& list, Node&& node) {
    try {
        engine::Transform* t = common_detail::TransformOf(std::forward<Node>(node));
        if (!t) throw std::invalid_argument("AddAllChildComponents: the object is absent");
        for (engine::Transform* child : t->children())
            list.push_back(child->gameObject().GetComponent<T>());
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
    }
}

}  // namespace CustomExtensions
