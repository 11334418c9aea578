// The session cookie's protected store: the device's credential store, when it has one.
#pragma once

#include <memory>
#include <string>

#include "engine/credential_store.h"

namespace Tessary {

using ICredentialStore = Engine::ICredentialStore;

// The protected store of this device, or null when it has none (or it cannot be reached now).
std::shared_ptr<ICredentialStore> SystemCredentialStore(const std::string& application);

}  // namespace Tessary
