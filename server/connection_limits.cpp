#include "connection_limits.h"

#include <algorithm>

namespace VantorServices {

bool ConnectionCounter::TryAdd(const std::string& address) {
  std::function<void()> evicted;
  {
    std::lock_guard lock(mutex_);
    if (open_ >= total_) return false;
    PerAddress& entry = byAddress_[address];
    bool unlimited = std::find(unlimited_.begin(), unlimited_.end(), address) != unlimited_.end();
    if (!unlimited && entry.open >= perAddress_) {
      if (entry.waiting.empty()) {
        if (entry.open == 0) byAddress_.erase(address);
        return false;
      }
      evicted = std::move(entry.waiting.front().close);
      entry.waiting.pop_front();
    }
    ++entry.open;
    ++open_;
  }
  if (evicted) evicted();
  return true;
}

void ConnectionCounter::Remove(const std::string& address) {
  std::lock_guard lock(mutex_);
  auto it = byAddress_.find(address);
  if (it == byAddress_.end()) return;
  --open_;
  if (--it->second.open == 0) byAddress_.erase(it);
}

void ConnectionCounter::MarkWaiting(const std::string& address, uint64_t id, std::function<void()> close) {
  std::lock_guard lock(mutex_);
  auto it = byAddress_.find(address);
  if (it != byAddress_.end()) it->second.waiting.push_back({id, std::move(close)});
}

void ConnectionCounter::MarkBusy(const std::string& address, uint64_t id) {
  std::function<void()> dropped;  // destroyed outside the lock: it may hold the last reference to its session
  std::lock_guard lock(mutex_);
  auto it = byAddress_.find(address);
  if (it == byAddress_.end()) return;
  auto& waiting = it->second.waiting;
  auto found = std::find_if(waiting.begin(), waiting.end(), [id](const Waiting& w) { return w.id == id; });
  if (found == waiting.end()) return;
  dropped = std::move(found->close);
  waiting.erase(found);
}

bool BodyBudget::TryReserve(size_t bytes) {
  std::lock_guard lock(mutex_);
  if (bytes > total_ - used_) return false;
  used_ += bytes;
  return true;
}

void BodyBudget::Release(size_t bytes) {
  std::lock_guard lock(mutex_);
  used_ -= std::min(bytes, used_);
}

}  // namespace VantorServices
