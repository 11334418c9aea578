/*
 * Holds suspended task coroutines and resumes those whose wait is over, pass by pass.
 */
#include "engine/task.h"

namespace Engine::detail {

TaskScheduler& TaskScheduler::Instance() {
  static TaskScheduler scheduler;
  return scheduler;
}

void TaskScheduler::RunPass(Waiter::Pass pass) {
  // Resuming can call Suspend, which appends to waiting_; looping over a moved-out list keeps the
  // iterators valid and leaves new waits for a later pass.
  auto current = std::move(waiting_);
  waiting_.clear();
  std::vector<Entry> kept;
  for (auto& entry : current) {
    if (entry.waiter.IsReady(pass)) entry.handle.resume();  // may suspend again into waiting_
    else kept.push_back(std::move(entry));
  }
  for (auto& entry : waiting_) kept.push_back(std::move(entry));
  waiting_ = std::move(kept);
}

void TaskScheduler::DestroyAll() {
  auto current = std::move(waiting_);
  waiting_.clear();
  for (auto& entry : current) entry.handle.destroy();
}

}  // namespace Engine::detail
