// The persistent data folder kept in the browser's IndexedDB (emscripten's IDBFS at the folder's
// path). Mount fills the folder from IndexedDB and only then calls ready, so the game reads nothing
// before its saves are there. From then on every change Engine::Files makes under the folder is
// copied back, the changes of one frame in one copy started before the next frame, and the folder
// is copied again when the page is hidden or closed. When IndexedDB cannot be used (a private
// window), the folder lives in memory for the session and the log says so.
//
// The page can read Module.vantorStorage: { loaded, available, loadMs, changes, started, syncs,
// failures, lastStartMs, lastSyncMs, maxSyncMs } (frames that changed the folder; copies started,
// done and failed; how long after the first change it holds the last copy started, and was
// confirmed by IndexedDB), and hears a 'vantor-storage' event on window whenever a copy starts
// or ends: detail { state: "copying" | "copied" | "failed", error }.
#pragma once

#include <functional>

#include "engine/files.h"

namespace Engine::Web::PersistentStorage {

// Once per page; ready runs when the folder is filled (or IndexedDB was found unusable).
void Mount(const Files::Path& folder, std::function<void()> ready);

}  // namespace Engine::Web::PersistentStorage
