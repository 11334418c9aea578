/*
 * Routes each Prepare call to one fetcher shared by the whole process, kept in a function-local
 * static that is built on first use.
 */
#include "engine/on_demand_files.h"

#include <optional>

namespace Engine::OnDemandFiles {
namespace {
Fetcher& Current() {
  static Fetcher fetcher;
  return fetcher;
}
}  // namespace

Task<Answer> Prepare(const Files::Path& path) {
  if (auto& fetcher = Current()) {
    if (auto task = fetcher(path)) return std::move(*task);
  }
  return Task<Answer>::FromResult(Answer{});
}

void SetFetcher(Fetcher fetcher) { Current() = std::move(fetcher); }

}  // namespace Engine::OnDemandFiles
