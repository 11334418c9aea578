// The desktop session's Secret Service (freedesktop.org) keyring, through libsecret.
#pragma once

#include <optional>
#include <string>

#include "engine/credential_store.h"

namespace Engine::Platform {

class SecretServiceStore : public ICredentialStore {
 public:
  // application: the label under which the secrets are grouped in the keyring.
  explicit SecretServiceStore(std::string application);
  // True when a session bus is there and a Secret Service answers on it. No bus is ever launched.
  static bool IsAvailable();

  std::optional<std::string> Read(const std::string& name) override;
  void Write(const std::string& name, const std::string& secret) override;
  void Delete(const std::string& name) override;

 private:
  std::string application_;
};

}  // namespace Engine::Platform
