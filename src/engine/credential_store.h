// Protected storage of small secrets (a session cookie) on the device.
//
// Secrets never go to a plain file. A platform backend provides the real store (the desktop's
// Secret Service keyring under engine/platform/secret); callers handle "no store on this device".
#pragma once

#include <optional>
#include <string>

namespace Engine {

// A named-secret store of the platform.
class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  virtual std::optional<std::string> Read(const std::string& name) = 0;  // nullopt when nothing is stored
  virtual void Write(const std::string& name, const std::string& secret) = 0;  // throws when it cannot
  virtual void Delete(const std::string& name) = 0;                          // nothing stored is fine
};

}  // namespace Engine
