// Helpers on dictionaries: add-or-replace, look-up with a default, and a
// shuffle that returns the same pairs in a random enumeration order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/Library/Extensions/CollectionsExtension.h"
#include "common/OrderedDictionary.h"
#include "engine/core/Random.h"

namespace common_detail {
/// A fresh seed for each dictionary shuffle: the clock mixed with a counter,
/// so two calls in the same clock tick still differ.
uint64_t NextShuffleSeed();
}  // namespace common_detail

namespace Library::Extensions::DictionaryExtension {

/// Replaces the value when the key is present, otherwise adds the pair.
/// Never fails on a duplicate key.
template <common_detail::DictionaryLike Dict, class K, class V>
void AddSafe(Dict& dictionary, K&& key, V&& value) {
    dictionary[std::forward<K>(key)] = std::forward<V>(value);
}

/// The stored value when the key is present, otherwise the default.
template <common_detail::DictionaryLike Dict>
typename Dict::mapped_type GetSafe(const Dict& dictionary, const typename Dict::key_type& key,
                                   typename Dict::mapped_type defaultValue) {
    if constexpr (requires { dictionary.Find(key); }) {
        if (const auto* v = dictionary.Find(key)) return *v;
    } else {
        auto it = dictionary.find(key);
        if (it != dictionary.end()) return it->second;
    }
    return defaultValue;
}

/// A new insertion-ordered dictionary holding the same pairs in a random
/// order. A generator of its own, seeded from the clock, gives every pair a
/// sort number below 2^31 - 1 (drawn in the source's order); a stable sort on
/// those numbers decides the new order. The source is not changed, and the
/// engine's shared generator is not drawn from.
template <common_detail::DictionaryLike Dict>
OrderedDictionary<std::remove_const_t<typename Dict::key_type>, typename Dict::mapped_type> Shuffle(
    const Dict& dictionary) {
    using K = std::remove_const_t<typename Dict::key_type>;
    using V = typename Dict::mapped_type;
    const uint64_t seed = common_detail::NextShuffleSeed();
    std::seed_seq seeds{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    std::mt19937 generator(seeds);
    struct Entry {
        int32_t number;
        const K* key;
        const V* value;
    };
    std::vector<Entry> entries;
    for (const auto& pair : dictionary)
        entries.push_back({static_cast<int32_t>(engine::Random::Below(generator, 2147483647u)),
                           &pair.first, &pair.second});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.number < b.number; });
    OrderedDictionary<K, V> out;
    for (const Entry& e : entries) out.InsertOrAssign(*e.key, *e.value);
    return out;
}

}  // namespace Library::Extensions::DictionaryExtension
