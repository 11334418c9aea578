// PriorityQueue<T>: items with a float priority, taken lowest priority first. Among equal priorities the
// most recently enqueued comes first.
#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Brindle {

template <typename T>
class PriorityQueue {
 public:
  // One queued item.
  struct PriorityItem {
    T item;
    float priority;
  };

  // Inserts before the first entry whose priority is not lower than priority.
  void Enqueue(T item, float priority) {
    auto it = items.begin();
    while (it != items.end() && it->priority < priority) ++it;
    items.insert(it, PriorityItem{std::move(item), priority});
  }
  T Dequeue() {  // removes and returns the first item; throws std::out_of_range when empty
    CheckNotEmpty();
    T item = std::move(items.front().item);
    items.erase(items.begin());
    return item;
  }
  const T& Peek() const {  // the first item; throws std::out_of_range when empty
    CheckNotEmpty();
    return items.front().item;
  }
  int Count() const { return static_cast<int>(items.size()); }  // number of queued items

  // Iterates the items in queue order.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    explicit const_iterator(typename std::vector<PriorityItem>::const_iterator at) : at_(at) {}
    const T& operator*() const { return at_->item; }
    const T* operator->() const { return &at_->item; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    typename std::vector<PriorityItem>::const_iterator at_;
  };
  const_iterator begin() const { return const_iterator(items.begin()); }
  const_iterator end() const { return const_iterator(items.end()); }

 private:
  void CheckNotEmpty() const {
    if (items.empty()) throw std::out_of_range("The priority queue is empty");
  }
  std::vector<PriorityItem> items;
};

}  // namespace Brindle
