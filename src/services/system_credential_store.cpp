#include "services/system_credential_store.h"

#include "engine/platform/secret/secret_service_store.h"

namespace Tessary {

std::shared_ptr<ICredentialStore> SystemCredentialStore(const std::string& application) {
  if (!Engine::Platform::SecretServiceStore::IsAvailable()) return nullptr;
  return std::make_shared<Engine::Platform::SecretServiceStore>(application);
}

}  // namespace Tessary
