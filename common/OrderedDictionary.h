// A dictionary that enumerates its pairs in insertion order. The shuffle
// helpers return one, so that the random order they produce is the order a
// caller walks.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

/// Key-value pairs kept in the order they were first inserted; lookups by key
/// are constant time on average. Replacing the value of a present key keeps
/// its place; removing a key closes the gap.
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedDictionary {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedDictionary() = default;
    /// Builds from pairs in the given order; a repeated key keeps its first
    /// place and takes the last value.
    OrderedDictionary(std::initializer_list<value_type> pairs) {
        for (const auto& p : pairs) InsertOrAssign(p.first, p.second);
    }

    /// Number of pairs.
    size_t Count() const { return _pairs.size(); }
    size_t size() const { return _pairs.size(); }
    /// True when there are no pairs.
    bool empty() const { return _pairs.empty(); }

    /// True when the key is present.
    bool ContainsKey(const K& key) const { return _index.find(key) != _index.end(); }

    /// Adds a pair; throws std::invalid_argument when the key is already present.
    void Add(K key, V value) {
        if (ContainsKey(key))
            throw std::invalid_argument("OrderedDictionary: the key is already present");
        Append(std::move(key), std::move(value));
    }
    /// Adds the pair, or replaces the value (keeping the key's place) when the key is present.
    void InsertOrAssign(const K& key, V value) {
        auto it = _index.find(key);
        if (it != _index.end()) {
            _pairs[it->second].second = std::move(value);
        } else {
            Append(key, std::move(value));
        }
    }
    /// The value of the key, default-constructed and appended when it is missing.
    V& operator[](const K& key) {
        auto it = _index.find(key);
        if (it != _index.end()) return _pairs[it->second].second;
        Append(key, V{});
        return _pairs.back().second;
    }
    /// The value of a present key; throws std::out_of_range when it is missing.
    V& At(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) throw std::out_of_range("OrderedDictionary: no such key");
        return _pairs[it->second].second;
    }
    const V& At(const K& key) const {
        auto it = _index.find(key);
        if (it == _index.end()) throw std::out_of_range("OrderedDictionary: no such key");
        return _pairs[it->second].second;
    }
    /// A pointer to the value of the key, or null when it is missing.
    V* Find(const K& key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_pairs[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_pairs[it->second].second;
    }
    /// Copies the value of the key into out; false (out untouched) when it is missing.
    bool TryGetValue(const K& key, V& out) const {
        const V* v = Find(key);
        if (!v) return false;
        out = *v;
        return true;
    }
    /// Removes the key; returns whether it was present. Later pairs move up one place.
    bool Remove(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        size_t at = it->second;
        _index.erase(it);
        _pairs.erase(_pairs.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < _pairs.size(); ++i) _index[_pairs[i].first] = i;
        return true;
    }
    /// Removes every pair.
    void Clear() {
        _pairs.clear();
        _index.clear();
    }

    /// The keys, in order.
    std::vector<K> Keys() const {
        std::vector<K> out;
        out.reserve(_pairs.size());
        for (const auto& p : _pairs) out.push_back(p.first);
        return out;
    }
    /// The values, in order.
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(_pairs.size());
        for (const auto& p : _pairs) out.push_back(p.second);
        return out;
    }

    /// Pairs in insertion order. Keys must not be changed through these iterators.
    iterator begin() { return _pairs.begin(); }
    iterator end() { return _pairs.end(); }
    const_iterator begin() const { return _pairs.begin(); }
    const_iterator end() const { return _pairs.end(); }

    /// Equal when both hold the same pairs in the same order.
    bool operator==(const OrderedDictionary& o) const { return _pairs == o._pairs; }

private:
    template <class KK>
    void Append(KK&& key, V value) {
        _index.emplace(key, _pairs.size());
        _pairs.emplace_back(std::forward<KK>(key), std::move(value));
    }

    std::vector<value_type> _pairs;
    std::unordered_map<K, size_t, Hash, Eq> _index;
};
