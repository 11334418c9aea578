// In the browser there is no desktop keyring: the page's cookies hold the session, so the
// Secret Service is never available and nothing is kept here.
#include "engine/platform/secret/secret_service_store.h"

namespace Engine::Platform {

SecretServiceStore::SecretServiceStore(std::string application) : application_(std::move(application)) {}
bool SecretServiceStore::IsAvailable() { return false; }
std::optional<std::string> SecretServiceStore::Read(const std::string&) { return std::nullopt; }
void SecretServiceStore::Write(const std::string&, const std::string&) {}
void SecretServiceStore::Delete(const std::string&) {}

}  // namespace Engine::Platform
