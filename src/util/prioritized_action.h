// Prioritized handler lists: handlers sorted by ascending priority, invoked in that order, that stay
// consistent while handlers register or deregister from inside a running invocation (changes made during
// an invocation are queued and applied when the outermost invocation ends).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "util/msg_handler.h"

namespace Brindle {

// The type-independent core of a handler list.
class BasePrioritizedAction {
 public:
  // One entry: a priority and the handler's identity hash. Entries are equal when their hashes are equal.
  class BasePair {
   public:
    BasePair(int32_t priority, int32_t actionHash) : Priority(priority), actionHash_(actionHash) {}
    virtual ~BasePair() = default;
    int32_t Priority;
    int32_t GetActionHash() const { return actionHash_; }
    int32_t HashCode() const { return actionHash_; }
    bool Equals(const BasePair& other) const { return actionHash_ == other.actionHash_; }
    int CompareTo(const BasePair& other) const {  // by priority alone
      return Priority < other.Priority ? -1 : (Priority > other.Priority ? 1 : 0);
    }

   private:
    int32_t actionHash_;
  };
  using Entry = std::shared_ptr<BasePair>;

  // The single shared rule for equality and ordering of entries.
  struct Comparer {
    bool Equals(const BasePair& a, const BasePair& b) const { return a.Equals(b); }
    bool Less(const BasePair& a, const BasePair& b) const { return a.CompareTo(b) < 0; }
    static const Comparer& Default();
  };

  virtual ~BasePrioritizedAction() = default;

  int Count() const { return static_cast<int>(m_actions.size()); }  // active entries (pending additions left out)
  bool IsInvoking() const { return m_invocationDepth > 0; }
  // The active entries in priority order, skipping those whose removal is pending (a snapshot; Invoke
  // walks the same sequence lazily, so removals made by earlier handlers are seen by later steps).
  std::vector<Entry> Actions() const;
  void BeginInvoke();
  void EndInvoke();  // the outermost end applies the pending removals, then the pending additions
  void Add(Entry entry);
  void Remove(int32_t identityHash);
  void Clear();

 protected:
  // Calls visit for each entry Actions() yields, looking again at the pending removals before each one.
  template <typename Visit>
  void ForEachAction(Visit&& visit) const {
    for (size_t i = 0; i < m_actions.size(); ++i) {
      Entry entry = m_actions[i];  // m_actions does not change while invoking
      if (!IsPendingRemoval(*entry)) visit(*entry);
    }
  }

 private:
  bool IsPendingRemoval(const BasePair& entry) const;
  void SortActions();

  std::vector<Entry> m_actions;   // sorted by ascending priority, no duplicates
  std::vector<Entry> m_toAdd;     // additions requested while invoking
  std::vector<Entry> m_toRemove;  // removals requested while invoking
  int32_t m_invocationDepth = 0;
};

// The handler list for messages whose argument has type T.
template <typename T>
class PrioritizedAction : public BasePrioritizedAction {
 public:
  // An entry with its handler.
  class ActionPair : public BasePair {
   public:
    ActionPair(int32_t priority, MsgHandler<T> handler)
        : BasePair(priority, handler.Identity()), Handler(std::move(handler)) {}
    MsgHandler<T> Handler;
  };

  void Register(const MsgHandler<T>& handler, int32_t priority) {
    Add(std::make_shared<ActionPair>(priority, handler));
  }
  void Deregister(const MsgHandler<T>& handler) { Remove(handler.Identity()); }

  // Calls every handler in priority order with argument. If a handler throws, the invocation ends there
  // (its pending changes are still applied) and the exception goes on to the caller.
  void Invoke(const T& argument) {
    BeginInvoke();
    struct End {
      BasePrioritizedAction* list;
      ~End() { list->EndInvoke(); }
    } end{this};
    ForEachAction([&](const BasePair& entry) {
      if (auto* pair = dynamic_cast<const ActionPair*>(&entry)) pair->Handler(argument);
    });
  }
};

}  // namespace Brindle
