#include "engine/platform/web/persistent_storage.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/platform/web/persistent_sync_queue.h"

// The page side, in persistent_storage.js.
extern "C" {
void vantor_storage_mount(const char* folder);  // mounts and loads; answers vantor_storage_loaded
void vantor_storage_request_flush();             // calls vantor_storage_flush once this frame is done
void vantor_storage_start_sync();                // copies the folder; answers vantor_storage_synced
void vantor_storage_watch_page();                // calls vantor_storage_flush when the page hides or closes
}

namespace Engine::Web::PersistentStorage {

namespace {

const char* const LOG_CONTEXT = "PersistentStorage";

struct State {
  Files::Path folder;
  std::function<void()> ready;
  PersistentSyncQueue queue{{vantor_storage_request_flush, vantor_storage_start_sync}};
  bool failing = false;  // the last copy failed (logged once until one succeeds)
};
std::optional<State> state;

bool InsideFolder(const Files::Path& path) {
  const std::string folder = state->folder.generic_string();
  const std::string changed = path.lexically_normal().generic_string();
  return changed.size() > folder.size() && changed.compare(0, folder.size(), folder) == 0 &&
         changed[folder.size()] == '/';
}

std::string Reason(const char* error) { return error && *error ? error : "no reason given"; }

// The folder is filled (ok) or IndexedDB cannot be used: from now on changes are copied, or never.
void Loaded(bool ok, const char* error) {
  if (ok) {
    Files::SetAfterWriteHook([](const Files::Path& changed) {
      if (InsideFolder(changed)) state->queue.Changed();
    });
    vantor_storage_watch_page();
  } else {
    // Nothing is copied back either: an empty folder copied over the stored one would erase it.
    state->queue.Disable();
    Log::Warning("The browser's storage (IndexedDB) cannot be used, so saves stay in memory for this session: " +
                     Reason(error),
                 LOG_CONTEXT);
  }
  if (auto ready = std::move(state->ready)) ready();
}

// A copy ended; a failure is logged once until a copy succeeds again.
void Synced(bool ok, const char* error) {
  if (!ok && !state->failing)
    Log::Warning("Saved data could not be copied to IndexedDB (tried again with the next change): " + Reason(error),
                 LOG_CONTEXT);
  else if (ok && state->failing)
    Log::Info("Saved data is copied to IndexedDB again", LOG_CONTEXT);
  state->failing = !ok;
  state->queue.Finished(ok);
}

}  // namespace

void Mount(const Files::Path& folder, std::function<void()> ready) {
  if (state) {
    Log::Error("The persistent data folder is already mounted", LOG_CONTEXT);
    return;
  }
  state.emplace();
  state->folder = folder.lexically_normal();
  state->ready = std::move(ready);
  vantor_storage_mount(state->folder.c_str());
}

}  // namespace Engine::Web::PersistentStorage

// The page side's answers.
extern "C" {
EMSCRIPTEN_KEEPALIVE void vantor_storage_loaded(int ok, const char* error) {
  if (Engine::Web::PersistentStorage::state) Engine::Web::PersistentStorage::Loaded(ok != 0, error);
}
EMSCRIPTEN_KEEPALIVE void vantor_storage_flush() {
  if (Engine::Web::PersistentStorage::state) Engine::Web::PersistentStorage::state->queue.Flush();
}
EMSCRIPTEN_KEEPALIVE void vantor_storage_synced(int ok, const char* error) {
  if (Engine::Web::PersistentStorage::state) Engine::Web::PersistentStorage::Synced(ok != 0, error);
}
}
