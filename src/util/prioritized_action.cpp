/*
 * Maintains a handler list that can be edited while it is being walked. Outside an invocation Add,
 * Remove and Clear act on the active list at once; inside one they only fill the two pending
 * lists. EndInvoke merges these when the depth returns to zero, so nested invocations see a list
 * that does not move. Entries are matched by identity hash, not by priority.
 */
#include "util/prioritized_action.h"

#include <algorithm>

namespace Brindle {

namespace {
using Entry = BasePrioritizedAction::Entry;

// The lambda refers to the entry rather than copying it, so the entry must outlive the search.
auto SameAs(const BasePrioritizedAction::BasePair& entry) {
  return [&entry](const Entry& e) { return BasePrioritizedAction::Comparer::Default().Equals(*e, entry); };
}
auto WithHash(int32_t hash) {
  return [hash](const Entry& e) { return e->GetActionHash() == hash; };
}
bool AddUnique(std::vector<Entry>& list, const Entry& entry) {
  if (std::any_of(list.begin(), list.end(), SameAs(*entry))) return false;
  list.push_back(entry);
  return true;
}
}  // namespace

const BasePrioritizedAction::Comparer& BasePrioritizedAction::Comparer::Default() {
  static const Comparer comparer;
  return comparer;
}

std::vector<Entry> BasePrioritizedAction::Actions() const {
  std::vector<Entry> out;
  for (auto& entry : m_actions)
    if (!IsPendingRemoval(*entry)) out.push_back(entry);
  return out;
}

bool BasePrioritizedAction::IsPendingRemoval(const BasePair& entry) const {
  return std::any_of(m_toRemove.begin(), m_toRemove.end(), SameAs(entry));
}

void BasePrioritizedAction::SortActions() {
  const Comparer& comparer = Comparer::Default();
  // A stable sort keeps handlers of equal priority in registration order: A at 5, B at 5, then C
  // at 1 run as C, A, B.
  std::stable_sort(m_actions.begin(), m_actions.end(),
                   [&](const Entry& a, const Entry& b) { return comparer.Less(*a, *b); });
}

void BasePrioritizedAction::BeginInvoke() { ++m_invocationDepth; }

void BasePrioritizedAction::EndInvoke() {
  if (m_invocationDepth > 0) --m_invocationDepth;
  // An inner invocation ends here, for example at depth 2 going to 1, because the outer one is
  // still indexing the active list.
  if (m_invocationDepth > 0) return;
  for (auto& entry : m_toRemove) std::erase_if(m_actions, SameAs(*entry));
  for (auto& entry : m_toAdd) AddUnique(m_actions, entry);
  SortActions();
  m_toRemove.clear();
  m_toAdd.clear();
}

void BasePrioritizedAction::Add(Entry entry) {
  if (!entry) return;
  if (!IsInvoking()) {
    if (AddUnique(m_actions, entry)) SortActions();
    return;
  }
  // Cancelling a removal keeps the existing entry and its priority: a handler at 5, removed and
  // added again at 1 during one invocation, stays at 5.
  auto pending = std::find_if(m_toRemove.begin(), m_toRemove.end(), SameAs(*entry));
  if (pending != m_toRemove.end()) {
    m_toRemove.erase(pending);  // the removal is cancelled
    return;
  }
  // Already active: nothing to queue, so a later Remove in this invocation takes the active entry out.
  if (std::any_of(m_actions.begin(), m_actions.end(), SameAs(*entry))) return;
  AddUnique(m_toAdd, entry);
}

void BasePrioritizedAction::Remove(int32_t identityHash) {
  if (!IsInvoking()) {
    std::erase_if(m_actions, WithHash(identityHash));
    return;
  }
  auto pending = std::find_if(m_toAdd.begin(), m_toAdd.end(), WithHash(identityHash));
  if (pending != m_toAdd.end()) {
    m_toAdd.erase(pending);  // the addition is cancelled
    return;
  }
  auto active = std::find_if(m_actions.begin(), m_actions.end(), WithHash(identityHash));
  // The entry stays in place but is skipped from now on, since the walk checks pending removals
  // before each call. An unknown hash changes nothing.
  if (active != m_actions.end()) AddUnique(m_toRemove, *active);
}

void BasePrioritizedAction::Clear() {
  if (!IsInvoking()) {
    m_actions.clear();
    return;
  }
  m_toAdd.clear();
  // Emptied first so that no entry is queued twice. A handler added after this point is still kept
  // when the invocation ends.
  m_toRemove.clear();
  for (auto& entry : m_actions) m_toRemove.push_back(entry);
}

}  // namespace Brindle
