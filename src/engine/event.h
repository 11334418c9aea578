// Multicast events: lists of callbacks that may be changed while the event is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Identifies one subscription of one event; 0 is "none".
using SubscriptionId = uint64_t;

// Keeps a subscription alive; unsubscribes when destroyed or reset. Outliving the event is safe.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
    }
    return *this;
  }
  ~Subscription() { Reset(); }
  void Reset() {
    if (auto f = std::exchange(unsubscribe_, nullptr)) f();
  }
  explicit operator bool() const { return static_cast<bool>(unsubscribe_); }

 private:
  std::function<void()> unsubscribe_;
};

// Callbacks run in subscription order. A callback added while the event is raised runs from the next
// raise on; one removed while it is raised is not called again, not even later in the same raise.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : list_(std::make_shared<List>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a callback; owner (optional) lets UnsubscribeOwner remove all of one listener's callbacks.
  SubscriptionId Subscribe(Handler handler, const void* owner = nullptr) {
    auto entry = std::make_shared<Entry>(Entry{++list_->nextId, owner, std::move(handler), false});
    list_->entries.push_back(entry);
    return entry->id;
  }
  // Adds a callback that is removed when the returned subscription goes away.
  [[nodiscard]] Subscription Scoped(Handler handler) {
    SubscriptionId id = Subscribe(std::move(handler));
    std::weak_ptr<List> weak = list_;
    return Subscription([weak, id] {
      if (auto list = weak.lock()) Remove(*list, [id](const Entry& e) { return e.id == id; });
    });
  }
  // Adds a callback that removes itself before its first call.
  SubscriptionId Once(Handler handler) {
    auto id = std::make_shared<SubscriptionId>(0);
    *id = Subscribe([this, id, h = std::move(handler)](Args... args) {
      Unsubscribe(*id);
      h(args...);
    });
    return *id;
  }
  void Unsubscribe(SubscriptionId id) {
    Remove(*list_, [id](const Entry& e) { return e.id == id; });
  }
  void UnsubscribeOwner(const void* owner) {
    Remove(*list_, [owner](const Entry& e) { return e.owner == owner; });
  }
  void Clear() {
    Remove(*list_, [](const Entry&) { return true; });
  }

  // Calls every callback subscribed when the raise began and not removed since.
  void Raise(Args... args) const {
    auto list = list_;  // keeps the list alive if a callback destroys the event's owner
    std::vector<std::shared_ptr<Entry>> snapshot = list->entries;
    for (auto& entry : snapshot)
      if (!entry->removed) entry->handler(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  size_t Count() const { return list_->entries.size(); }
  bool Empty() const { return list_->entries.empty(); }

 private:
  struct Entry {
    SubscriptionId id;
    const void* owner;
    Handler handler;
    bool removed;
  };
  struct List {
    std::vector<std::shared_ptr<Entry>> entries;
    SubscriptionId nextId = 0;
  };
  template <typename Pred>
  static void Remove(List& list, Pred pred) {
    std::erase_if(list.entries, [&](const std::shared_ptr<Entry>& e) {
      if (!pred(*e)) return false;
      e->removed = true;
      return true;
    });
  }
  std::shared_ptr<List> list_;
};

}  // namespace Engine
