/*
 * Hands over a save left in the key-value store and removes it from there. The key is worked out
 * at each Extract, so the login state at that moment decides which entry is taken.
 */
#include "saving/legacy_save_provider.h"

#include <utility>

#include "engine/log.h"

namespace Tessary {

DefaultLegacySaveStateDiskProvider::DefaultLegacySaveStateDiskProvider(std::shared_ptr<IAuthService> authService,
                                                                       Engine::KeyValueStore* store)
    : authService_(std::move(authService)), store_(store) {}

std::string DefaultLegacySaveStateDiskProvider::LegacyKey() const {
  // A null service counts as nobody logged in; user id 42 gives "_SAVETessary_42".
  if (authService_ && authService_->IsLoggedIn()) return std::string(LEGACY_SAVE_PREFIX) + "Tessary_" + authService_->UserId();
  return std::string(LEGACY_SAVE_PREFIX) + "anon";
}

std::optional<std::string> DefaultLegacySaveStateDiskProvider::Extract() {
  Engine::KeyValueStore& store = store_ ? *store_ : Engine::KeyValueStore::Default();
  const std::string key = LegacyKey();
  if (!store.HasKey(key)) return std::nullopt;
  std::string text = store.GetString(key);
  store.DeleteKey(key);
  // A failed save is only logged, and the caller still gets the text.
  if (!store.Save()) Engine::Log::Warning("The key-value store could not be saved after taking the legacy save", "SaveManager");
  return text;
}

}  // namespace Tessary
