// Cache<TInput, TOutput>: a fixed number of slots of reference-counted items made from inputs. Get finds
// the item for an input (or makes one in a free slot, or reuses an unreferenced one) and takes a
// reference; Release drops it. An aggressive cache disposes items as soon as nobody references them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/object_disposed_exception.h"

namespace Brindle {

// What a cached item must offer.
template <typename TInput>
class ICacheItem {
 public:
  virtual ~ICacheItem() = default;
  virtual int RefCount() const = 0;                    // references held now
  virtual void AddRef() = 0;
  virtual void RemoveRef() = 0;
  virtual void Reassign(const TInput& input) = 0;      // make this item stand for another input
  virtual bool Equals(const TInput& input) const = 0;  // does this item stand for input?
  virtual void Dispose() = 0;
};

template <typename TInput, typename TOutput>
class Cache {
 public:
  // Makes the item of a slot for an input.
  using Constructor = std::function<std::unique_ptr<TOutput>(uint16_t slot, const TInput& input)>;

  Cache(uint16_t size, Constructor constructor, bool aggressive = false)
      : m_items(size), m_constructor(std::move(constructor)), m_aggressive(aggressive) {}
  Cache(const Cache&) = delete;
  Cache& operator=(const Cache&) = delete;
  ~Cache() { Dispose(); }

  // The item for input, with one more reference on it. Throws std::runtime_error when every slot holds a
  // referenced item.
  TOutput* Get(const TInput& input) {
    CheckNotDisposed();
    for (auto& item : m_items)
      if (item && item->Equals(input)) {
        item->AddRef();
        return item.get();
      }
    const size_t size = m_items.size();
    if (size == 0) throw std::runtime_error(ExceededMessage());
    const size_t start = m_next;
    size_t slot = start;
    while (true) {
      auto& item = m_items[slot];
      if (!item) {
        item = m_constructor(static_cast<uint16_t>(slot), input);
        if (!item) throw std::runtime_error("The cache's constructor made no item");
        break;
      }
      if (item->RefCount() <= 0) {
        item->Reassign(input);
        break;
      }
      slot = (slot + 1) % size;
      if (slot == start) throw std::runtime_error(ExceededMessage());
    }
    m_items[slot]->AddRef();
    m_next = static_cast<uint16_t>((m_next + 1) % size);
    return m_items[slot].get();
  }

  // Drops one reference on item; throws std::runtime_error when item is not in the cache.
  void Release(TOutput* item) {
    CheckNotDisposed();
    for (auto& slot : m_items) {
      if (!item || slot.get() != item) continue;
      if (item->RefCount() > 0) item->RemoveRef();
      if (m_aggressive && item->RefCount() <= 0) {
        std::unique_ptr<TOutput> removed = std::move(slot);
        removed->Dispose();
      }
      return;
    }
    throw std::runtime_error("Trying to release an item from the cache that doesn't exist in the cache!");
  }

  int Count() const {  // items holding at least one reference
    CheckNotDisposed();
    int count = 0;
    for (auto& item : m_items)
      if (item && item->RefCount() > 0) ++count;
    return count;
  }
  int Size() const {  // number of slots
    CheckNotDisposed();
    return static_cast<int>(m_items.size());
  }
  bool IsDisposed() const { return m_disposed; }  // Dispose() has run
  // Disposes every item and drops the slots; afterwards every call but this one throws ObjectDisposedException.
  void Dispose() {
    if (m_disposed) return;
    m_disposed = true;
    for (auto& item : m_items)
      if (item) item->Dispose();
    m_items.clear();
  }

 private:
  std::string ExceededMessage() const {
    return "Exceeded max number of items (" + std::to_string(m_items.size()) +
           "). Confirm that you have been properly releasing references, otherwise you may need to increase the "
           "maximum item count";
  }
  void CheckNotDisposed() const {
    if (m_disposed) throw ObjectDisposedException("Cache");
  }

  std::vector<std::unique_ptr<TOutput>> m_items;
  uint16_t m_next = 0;
  Constructor m_constructor;
  bool m_aggressive;
  bool m_disposed = false;
};

}  // namespace Brindle
