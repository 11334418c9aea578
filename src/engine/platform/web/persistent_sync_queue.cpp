/*
 * Flags merge bursts of file changes into single folder copies: Changed asks for a flush, Flush
 * starts the copy, and Finished starts another when changes came meanwhile.
 */
#include "engine/platform/web/persistent_sync_queue.h"

#include <utility>

namespace Engine::Web {

PersistentSyncQueue::PersistentSyncQueue(Actions actions) : actions_(std::move(actions)) {}

void PersistentSyncQueue::Changed() {
  if (disabled_) return;
  pending_ = true;
  if (flushRequested_) return;
  flushRequested_ = true;
  actions_.requestFlush();
}

void PersistentSyncQueue::Flush() {
  // Cleared even when no copy starts, so the next change can ask again.
  flushRequested_ = false;
  if (disabled_ || running_ || (!pending_ && !failed_)) return;
  pending_ = failed_ = false;
  running_ = true;  // before starting: a copy may report its end at once
  actions_.startSync();
}

void PersistentSyncQueue::Finished(bool ok) {
  if (!running_) return;
  running_ = false;
  if (!ok) failed_ = true;
  // A failure alone waits for the next flush, so storage that keeps failing causes no endless
  // loop.
  if (pending_) Flush();
}

void PersistentSyncQueue::Disable() {
  disabled_ = true;
  pending_ = failed_ = false;
}

}  // namespace Engine::Web
