// Helpers on lists of scene objects and on lists in general: switching
// objects and their colliders on and off, dropping absent entries, the
// in-place shuffle the mini-games use to randomise positions and answers,
// random picks, copies and joined texts.
//
// An "object" entry may be a GameObject pointer, a Ref<GameObject>, or a
// component (pointer or ref) standing for its object. Absent entries (null
// pointers, refs to destroyed objects) are skipped by the switching helpers.
#pragma once

#include <concepts>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/detail/ObjectAccess.h"
#include "engine/core/Random.h"

namespace common_detail {
/// Switches the first 2D collider of the object; on failure (absent object,
/// no collider) writes "CustomExtensions: GameObject = <name>\n<reason>" to
/// the error log and returns.
void SetFirstCollider2DEnabled(engine::GameObject* object, bool enabled);

/// A container enumerated as key-value pairs (std::map, OrderedDictionary...).
template <class D>
concept DictionaryLike = requires {
    typename D::key_type;
    typename D::mapped_type;
};
/// A list that can be shuffled in place.
template <class L>
concept ShufflableList =
    std::ranges::random_access_range<L> && !DictionaryLike<L> && requires(L & l) {
    l.size();
};
}  // namespace common_detail

namespace Library::Extensions::CollectionsExtension {

/// Sets each object active, in sequence order.
template <std::ranges::input_range Objects>
void EnableAll(Objects&& objects) {
    for (auto&& o : objects)
        if (engine::GameObject* go = common_detail::ObjectOf(o)) go->SetActive(true);
}

/// Sets each object inactive, in sequence order.
template <std::ranges::input_range Objects>
void DisableAll(Objects&& objects) {
    for (auto&& o : objects)
        if (engine::GameObject* go = common_detail::ObjectOf(o)) go->SetActive(false);
}

/// Removes every absent entry (null pointers, dead refs); the others keep their order.
template <class E, class A>
void RemoveAllNullObjects(std::vector<E, A>& list) {
    std::erase_if(list, [](const E& e) { return common_detail::IsAbsent(e); });
}

/// Switches on the first 2D collider of each object (a snapshot of the
/// sequence is walked). An object without one is reported on the error log
/// and skipped; the loop goes on.
template <std::ranges::input_range Objects>
void EnableAllColliders(Objects&& objects) {
    std::vector<engine::GameObject*> snapshot;
    for (auto&& o : objects) snapshot.push_back(common_detail::ObjectOf(o));
    for (engine::GameObject* go : snapshot) common_detail::SetFirstCollider2DEnabled(go, true);
}

/// Switches off the first 2D collider of each object; as EnableAllColliders.
template <std::ranges::input_range Objects>
void DisableAllColliders(Objects&& objects) {
    std::vector<engine::GameObject*> snapshot;
    for (auto&& o : objects) snapshot.push_back(common_detail::ObjectOf(o));
    for (engine::GameObject* go : snapshot) common_detail::SetFirstCollider2DEnabled(go, false);
}

/// Shuffles the list in place (Fisher-Yates from the end towards the start)
/// with draws from the engine's shared random generator, so every other user
/// of that generator sees its sequence move on. Lists of 0 or 1 element are
/// left as they are.
template <common_detail::ShufflableList List>
void Shuffle(List& list) {
    using Value = std::ranges::range_value_t<List>;
    auto n = static_cast<int>(std::ranges::size(list));
    auto first = std::ranges::begin(list);
    while (n > 1) {
        int k = engine::Random::Range(0, n);
        Value picked = std::move(first[k]);
        --n;
        first[k] = std::move(first[n]);
        first[n] = std::move(picked);
    }
}

/// The element at an index drawn from the engine's random range [0, count).
/// Throws std::invalid_argument for an empty list.
template <std::ranges::random_access_range List>
std::ranges::range_value_t<List> GetRandomElement(const List& list) {
    auto n = static_cast<int>(std::ranges::size(list));
    if (n == 0) throw std::invalid_argument("GetRandomElement: the list is empty");
    return std::ranges::begin(list)[engine::Random::Range(0, n)];
}

/// A new list with the same elements in the same order (a shallow copy).
template <class List>
List Clone(const List& list) {
    return list;
}

/// The texts joined with the separator between neighbours; an absent text
/// (null pointer, empty optional) counts as empty.
template <std::ranges::input_range Texts>
std::string AggregateAll(const Texts& texts, std::string_view separator) {
    std::string out;
    bool first = true;
    for (const auto& t : texts) {
        if (!first) out += separator;
        first = false;
        out += common_detail::TextOf(t);
    }
    return out;
}

/// The names of the non-absent objects (or components: their object's name),
/// in order, joined with the separator.
template <std::ranges::input_range Objects>
std::string AggregateNames(const Objects& objects, std::string_view separator) {
    std::string out;
    bool first = true;
    for (const auto& o : objects) {
        engine::GameObject* go = common_detail::ObjectOf(o);
        if (!go) continue;
        if (!first) out += separator;
        first = false;
        out += go->name();
    }
    return out;
}

}  // namespace Library::Extensions::CollectionsExtension
