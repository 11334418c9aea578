// UniqList<T>: an ordered list without duplicates. A list keeps the order; a hash set beside it, always
// holding the same items, answers membership. An equality comparer (Equals and Hash) decides both;
// by default the type's own == and std::hash are used.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace Brindle {

// The type's own equality and hash.
template <typename T>
struct DefaultEqualityComparer {
  bool Equals(const T& a, const T& b) const { return a == b; }
  size_t Hash(const T& value) const { return std::hash<T>{}(value); }
};

template <typename T, typename Comparer = DefaultEqualityComparer<T>>
class UniqList {
 public:
  static constexpr const char* AlreadyPresentMessage = "Cannot insert item already present in the UniqList";
  using const_iterator = typename std::vector<T>::const_iterator;

  explicit UniqList(Comparer comparer = Comparer{})
      : m_comparer(comparer), m_hashSet(0, HashOf{&m_comparer}, EqualOf{&m_comparer}) {}
  // A list of the distinct items of items, in their first order.
  template <typename Range>
    requires requires(const Range& r) { std::begin(r); std::end(r); }
  explicit UniqList(const Range& items, Comparer comparer = Comparer{}) : UniqList(comparer) {
    AddRange(items);
  }
  UniqList(std::initializer_list<T> items, Comparer comparer = Comparer{}) : UniqList(comparer) { AddRange(items); }
  UniqList(const UniqList& other) : UniqList(other.m_comparer) { AddRange(other.m_list); }
  UniqList& operator=(const UniqList& other) {
    if (this != &other) {
      Clear();
      AddRange(other.m_list);
    }
    return *this;
  }

  // Appends item; false (and nothing changes) when it is already present.
  bool Add(const T& item) {
    if (!m_hashSet.insert(item).second) return false;
    m_list.push_back(item);
    return true;
  }
  template <typename Range>
  void AddRange(const Range& items) {  // Add for each item, in order
    for (const auto& item : items) Add(item);
  }
  // Inserts item at index (0..Count) unless it is present; index out of range throws std::out_of_range.
  bool Insert(size_t index, const T& item) {
    CheckIndex(index, m_list.size() + 1);
    if (!m_hashSet.insert(item).second) return false;
    m_list.insert(m_list.begin() + static_cast<std::ptrdiff_t>(index), item);
    return true;
  }
  // The list-interface insertion: like Insert, but an item already present throws std::runtime_error.
  void InsertUnique(size_t index, const T& item) {
    CheckIndex(index, m_list.size() + 1);
    if (Contains(item)) throw std::runtime_error(AlreadyPresentMessage);
    Insert(index, item);
  }

  const T& operator[](size_t index) const {  // index outside 0..Count-1 throws std::out_of_range
    CheckIndex(index, m_list.size());
    return m_list[index];
  }
  // Replaces the item at index; a value already present throws std::runtime_error.
  void Set(size_t index, const T& item) {
    CheckIndex(index, m_list.size());
    if (Contains(item)) throw std::runtime_error(AlreadyPresentMessage);
    m_hashSet.erase(m_list[index]);
    m_hashSet.insert(item);
    m_list[index] = item;
  }

  bool Remove(const T& item) {  // false when absent
    if (m_hashSet.erase(item) == 0) return false;
    auto it = std::find_if(m_list.begin(), m_list.end(), [&](const T& x) { return m_comparer.Equals(x, item); });
    m_list.erase(it);
    return true;
  }
  void RemoveAt(size_t index) {  // index outside 0..Count-1 throws std::out_of_range
    CheckIndex(index, m_list.size());
    m_hashSet.erase(m_list[index]);
    m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void Clear() {  // removes every item
    m_list.clear();
    m_hashSet.clear();
  }
  bool Contains(const T& item) const { return m_hashSet.count(item) > 0; }  // membership, by the set
  int IndexOf(const T& item) const {  // -1 when absent
    for (size_t i = 0; i < m_list.size(); ++i)
      if (m_comparer.Equals(m_list[i], item)) return static_cast<int>(i);
    return -1;
  }
  // Copies the items into destination from destinationIndex on; throws std::out_of_range if they do not fit.
  void CopyTo(std::span<T> destination, size_t destinationIndex = 0) const {
    if (destinationIndex > destination.size() || destination.size() - destinationIndex < m_list.size())
      throw std::out_of_range("The destination is too small for the UniqList's items");
    std::copy(m_list.begin(), m_list.end(), destination.begin() + static_cast<std::ptrdiff_t>(destinationIndex));
  }
  int Count() const { return static_cast<int>(m_list.size()); }  // number of items
  bool Empty() const { return m_list.empty(); }

  // The first item, in list order, whose hash (by the list's comparer) is hash.
  std::optional<T> Find(size_t hash) const {
    for (const T& item : m_list)
      if (m_comparer.Hash(item) == hash) return item;
    return std::nullopt;
  }

  void Sort() { std::sort(m_list.begin(), m_list.end()); }  // by <; membership unchanged
  template <typename Less>
  void Sort(Less less) {  // by a comparison; membership unchanged
    std::sort(m_list.begin(), m_list.end(), less);
  }

  // True when other has exactly the same members, order and repeats ignored.
  template <typename Range>
  bool SetEquals(const Range& other) const {
    std::unordered_set<T, HashOf, EqualOf> seen(0, HashOf{&m_comparer}, EqualOf{&m_comparer});
    for (const auto& item : other) {
      if (!Contains(item)) return false;
      seen.insert(item);
    }
    return seen.size() == m_list.size();
  }

  const_iterator begin() const { return m_list.begin(); }  // enumeration in list order
  const_iterator end() const { return m_list.end(); }
  const std::vector<T>& Items() const { return m_list; }  // the items in order

 private:
  struct HashOf {
    const Comparer* comparer;
    size_t operator()(const T& value) const { return comparer->Hash(value); }
  };
  struct EqualOf {
    const Comparer* comparer;
    bool operator()(const T& a, const T& b) const { return comparer->Equals(a, b); }
  };
  static void CheckIndex(size_t index, size_t limit) {
    if (index >= limit) throw std::out_of_range("Index was out of range of the UniqList");
  }

  Comparer m_comparer;
  std::vector<T> m_list;
  std::unordered_set<T, HashOf, EqualOf> m_hashSet;
};

}  // namespace Brindle
