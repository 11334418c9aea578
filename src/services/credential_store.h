// Protected storage of small secrets (the session cookie): the desktop's Secret Service keyring.
//
// Secrets never go to a plain file. When no protected store is reachable, SystemCredentialStore()
// gives null and the caller decides what that means (the account service then cannot remember a login).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Tessary {

// A named-secret store of the platform.
class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  virtual std::optional<std::string> Read(const std::string& name) = 0;  // nullopt when nothing is stored
  virtual void Write(const std::string& name, const std::string& secret) = 0;  // throws when it cannot
  virtual void Delete(const std::string& name) = 0;                          // nothing stored is fine
};

// The Secret Service (freedesktop.org) keyring of the desktop session, through libsecret.
class SecretServiceCredentialStore : public ICredentialStore {
 public:
  // application: the label under which the secrets are grouped in the keyring.
  explicit SecretServiceCredentialStore(std::string application);
  // True when a session bus is there and a Secret Service answers on it.
  static bool IsAvailable();

  std::optional<std::string> Read(const std::string& name) override;
  void Write(const std::string& name, const std::string& secret) override;
  void Delete(const std::string& name) override;

 private:
  std::string application_;
};

// The protected store of this device, or null when it has none (or it cannot be reached now).
std::shared_ptr<ICredentialStore> SystemCredentialStore(const std::string& application);

}  // namespace Tessary
