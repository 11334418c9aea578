// OrderedMap: a map that keeps its entries in insertion order (the order a file or event shows them),
// with logarithmic lookup by key. Overwriting a key keeps its place; erasing closes the gap.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tessary {

template <typename K, typename V>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;  // change values freely, never keys
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& e : entries) insert_or_assign(e.first, e.second);
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  bool contains(const K& key) const { return index_.count(key) != 0; }
  // The entry of key, or end().
  iterator find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  const_iterator find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  // The value of key; std::out_of_range when it is absent.
  V& at(const K& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("The key is not in the map");
    return it->second;
  }
  const V& at(const K& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("The key is not in the map");
    return it->second;
  }
  // The value of key, inserted default-constructed at the end when absent.
  V& operator[](const K& key) {
    auto it = find(key);
    if (it != end()) return it->second;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  // Sets key to value: in place when present, else appended. True when it was appended.
  template <typename U>
  bool insert_or_assign(const K& key, U&& value) {
    auto it = find(key);
    if (it != end()) {
      it->second = std::forward<U>(value);
      return false;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::forward<U>(value));
    return true;
  }
  // Removes key; true when it was there.
  bool erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t position = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    for (auto& [k, i] : index_)
      if (i > position) --i;
    return true;
  }
  void clear() {
    entries_.clear();
    index_.clear();
  }

  // Equal when the same entries stand in the same order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

 private:
  std::vector<value_type> entries_;
  std::map<K, size_t> index_;
};

}  // namespace Tessary
