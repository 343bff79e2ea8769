#pragma once
// A small dictionary that enumerates in the order its keys were first added, for the
// player-state dictionaries whose readers walk them in server or registration order.
// Look-ups are linear: these dictionaries hold a handful to a few dozen entries.
#include <algorithm>
#include <utility>
#include <vector>

template <class K, class V>
class InsertionOrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    iterator find(const K& key) {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& p) { return p.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& p) { return p.first == key; });
    }
    bool contains(const K& key) const { return find(key) != items_.end(); }

    // The value under the key, nullptr when absent.
    V* get(const K& key) {
        auto it = find(key);
        return it == items_.end() ? nullptr : &it->second;
    }
    const V* get(const K& key) const {
        auto it = find(key);
        return it == items_.end() ? nullptr : &it->second;
    }

    // A new key goes to the end; an existing key keeps its place.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != items_.end()) return it->second;
        items_.emplace_back(key, V{});
        return items_.back().second;
    }
    void insert_or_assign(const K& key, V value) { (*this)[key] = std::move(value); }
    bool erase(const K& key) {
        auto it = find(key);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }

    const value_type& back() const { return items_.back(); }

private:
    std::vector<value_type> items_;
};
