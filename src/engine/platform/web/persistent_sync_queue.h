// When the persistent data folder is copied to the browser's storage. The changes of one frame make
// one copy, started as soon as the frame's work is done; only one copy runs at a time, and changes
// made while it runs queue exactly one more; a failed copy is tried again with the next change or
// flush. Knows nothing of the browser: it is handed how to ask for a flush and how to start a copy.
#pragma once

#include <functional>

namespace Engine::Web {

class PersistentSyncQueue {
 public:
  struct Actions {
    std::function<void()> requestFlush;  // have Flush() called once the current frame's work is done
    std::function<void()> startSync;     // start a copy of the folder; Finished() reports its end
  };
  explicit PersistentSyncQueue(Actions actions);

  void Changed();          // a file in the folder changed: asks for one flush per frame
  void Flush();            // copies what changed (or what a failed copy missed), unless a copy runs
  void Finished(bool ok);  // the running copy ended; starts the queued one if changes came meanwhile
  void Disable();          // no storage: changes stay in memory, nothing is copied from now on

  bool Running() const { return running_; }
  // Changes that no finished copy holds yet (queued, running or failed).
  bool Unsaved() const { return running_ || pending_ || failed_; }

 private:
  Actions actions_;
  bool pending_ = false;         // changes since the last copy started
  bool failed_ = false;          // the last copy failed: its changes still have to be copied
  bool running_ = false;
  bool flushRequested_ = false;  // a flush is already asked for this frame
  bool disabled_ = false;
};

}  // namespace Engine::Web
