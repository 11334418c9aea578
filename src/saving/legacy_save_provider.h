// The one-time source of a save that older builds left in the platform's key-value store.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/key_value_store.h"
#include "saving/auth_service.h"

namespace Tessary {

class ILegacySaveStateDiskProvider {
 public:
  virtual ~ILegacySaveStateDiskProvider() = default;
  // The legacy state text, or none; a text is handed out at most once.
  virtual std::optional<std::string> Extract() = 0;
};

// Reads the legacy entry of the current user from the key-value store: "_SAVE" + "Tessary_" + user id
// when someone is logged in, "_SAVE" + "anon" otherwise. The entry is deleted (and the store saved)
// as it is handed out.
class DefaultLegacySaveStateDiskProvider : public ILegacySaveStateDiskProvider {
 public:
  static constexpr const char* LEGACY_SAVE_PREFIX = "_SAVE";

  // store: the key-value store to read; Engine::KeyValueStore::Default() (at each Extract) when null.
  explicit DefaultLegacySaveStateDiskProvider(std::shared_ptr<IAuthService> authService,
                                              Engine::KeyValueStore* store = nullptr);

  std::optional<std::string> Extract() override;
  // The key of the current user's legacy entry.
  std::string LegacyKey() const;

 private:
  std::shared_ptr<IAuthService> authService_;
  Engine::KeyValueStore* store_;
};

}  // namespace Tessary
