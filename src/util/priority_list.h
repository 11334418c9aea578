// PriorityList<T>: a list kept in ascending order by the items' comparison (Less, by default <).
// An item is inserted before the items equal to it, except that an item not less than the last one
// goes after it.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/to_text.h"

namespace Brindle {

template <typename T, typename Less = std::less<T>>
class PriorityList {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  explicit PriorityList(Less less = Less{}) : less_(less) {}

  // Inserts item in order and returns its index.
  int Add(const T& item) {
    size_t index = InsertionIndex(item);
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(index), item);
    return static_cast<int>(index);
  }

  const T& operator[](size_t index) const {  // index outside 0..Count-1 throws std::out_of_range
    if (index >= data.size()) throw std::out_of_range("Index was out of range of the PriorityList");
    return data[index];
  }
  void RemoveAt(size_t index) {  // index outside 0..Count-1 throws std::out_of_range
    if (index >= data.size()) throw std::out_of_range("Index was out of range of the PriorityList");
    data.erase(data.begin() + static_cast<std::ptrdiff_t>(index));
  }
  bool Remove(const T& item) {  // the first item == item
    auto it = std::find(data.begin(), data.end(), item);
    if (it == data.end()) return false;
    data.erase(it);
    return true;
  }
  template <typename Predicate>
  int RemoveAll(Predicate predicate) {  // returns how many were removed
    return static_cast<int>(std::erase_if(data, predicate));
  }
  bool Contains(const T& item) const {  // by ==
    return std::find(data.begin(), data.end(), item) != data.end();
  }
  template <typename Predicate>
  bool Exists(Predicate predicate) const {  // any item matches
    return std::any_of(data.begin(), data.end(), predicate);
  }
  template <typename Predicate>
  std::optional<T> Find(Predicate predicate) const {  // the first match
    auto it = std::find_if(data.begin(), data.end(), predicate);
    return it == data.end() ? std::nullopt : std::optional<T>(*it);
  }
  template <typename Predicate>
  std::optional<T> FindLast(Predicate predicate) const {  // the last match
    auto it = std::find_if(data.rbegin(), data.rend(), predicate);
    return it == data.rend() ? std::nullopt : std::optional<T>(*it);
  }
  template <typename Predicate>
  int FindIndex(Predicate predicate) const {  // -1 when none matches
    auto it = std::find_if(data.begin(), data.end(), predicate);
    return it == data.end() ? -1 : static_cast<int>(it - data.begin());
  }
  int Count() const { return static_cast<int>(data.size()); }  // number of items
  void Clear() { data.clear(); }                                 // removes every item

  // Each item's text followed by one blank.
  std::string ToString() const {
    std::string out;
    for (const T& item : data) out += ToText(item) + " ";
    return out;
  }
  // True when every adjacent pair is in order.
  bool CheckConsistent() const {
    for (size_t i = 0; i + 1 < data.size(); ++i)
      if (less_(data[i + 1], data[i])) return false;
    return true;
  }

  const_iterator begin() const { return data.begin(); }  // enumeration in order
  const_iterator end() const { return data.end(); }

 private:
  size_t InsertionIndex(const T& item) const {
    if (data.empty()) return 0;
    if (!less_(data.front(), item)) return 0;            // item <= first: before equal items
    if (!less_(item, data.back())) return data.size();   // item >= last: after equal items
    size_t low = 0, high = data.size() - 1;              // data[low] < item <= data[high]
    while (high - low > 1) {
      size_t mid = low + (high - low) / 2;
      if (less_(data[mid], item))
        low = mid;
      else
        high = mid;
    }
    return high;
  }

  std::vector<T> data;
  Less less_;
};

}  // namespace Brindle
