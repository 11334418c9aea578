#include "game/startup/vantor_game_initializer.h"

#include "content/runtime_challenge.h"

namespace Vantor {

std::shared_ptr<Tessary::BaseSaveState> VantorGameInitializer::SaveState() const {
  return std::make_shared<RuntimeChallenge>();
}

std::shared_ptr<Tessary::ICredentialStore> VantorGameInitializer::CreateCredentialStore(
    const Tessary::IPlatformProvider& platform) const {
  if (credentialStore) return credentialStore;
  return useSystemCredentialStore ? BaseGameInitializer::CreateCredentialStore(platform) : nullptr;
}

}  // namespace Vantor
