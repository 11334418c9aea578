// The game's own initializer: its identity on the organisation's services and its save state.
// The addresses are the built-in placeholders of the base class, which a configuration file overrides.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/game_initializer.h"

namespace Vantor {

class VantorGameInitializer : public Tessary::BaseGameInitializer {
 public:
  static constexpr const char* GAME_IDENTIFIER = "org.example.vantor";  // the game identifier (reverse domain)
  static constexpr int32_t ACTIVITY_ID = 30;     // the game's activity number on the organisation's services
  static constexpr int32_t PELION_GAME_ID = 852; // the game's number on the partner platform

  std::string GameIdentifier() const override { return GAME_IDENTIFIER; }
  int32_t ActivityId() const override { return ACTIVITY_ID; }
  int32_t PelionGameId() const override { return PELION_GAME_ID; }
  std::shared_ptr<Tessary::BaseSaveState> SaveState() const override;  // a new RuntimeChallenge

  // false: no protected store, the session cookie is not kept (headless runs and tests never touch
  // the desktop keyring).
  bool useSystemCredentialStore = true;
  std::shared_ptr<Tessary::ICredentialStore> credentialStore;  // used instead of any other store when set

 protected:
  std::shared_ptr<Tessary::ICredentialStore> CreateCredentialStore(const Tessary::IPlatformProvider& platform) const override;
};

}  // namespace Vantor
