// Read-only data files that are not shipped with the rest but fetched the first time they are needed
// (the browser build's voice-over). A reader first awaits Prepare(path), then reads the file through
// Files as usual. Without a fetcher for the path, Prepare answers at once and changes nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/files.h"
#include "engine/task.h"

namespace Engine::OnDemandFiles {

// How a fetch went: statusCode 200 when the file is now readable locally, the HTTP status when the
// server refused it (404: no such file), 0 when no answer came (no network); error says why.
struct Answer {
  int statusCode = 200;
  std::string error;
  bool Ok() const { return statusCode == 200; }
};

// Makes the file at path readable through Files, fetching it if a fetcher covers its folder.
Task<Answer> Prepare(const Files::Path& path);

// The platform's fetcher: answers null when it does not cover the path (the file is read as it is).
using Fetcher = std::function<std::optional<Task<Answer>>(const Files::Path& path)>;
void SetFetcher(Fetcher fetcher);  // empty: none

}  // namespace Engine::OnDemandFiles
