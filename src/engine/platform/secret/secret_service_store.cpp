/*
 * Keeps named secrets in the desktop keyring through blocking libsecret calls. Each entry is found
 * by two attributes, the application and the name, so Read, Write and Delete must pass the same
 * pair. IsAvailable checks for a session bus before contacting the service. Failures in the other
 * three are thrown as runtime_error, while a missing entry is not a failure.
 */
#include "engine/platform/secret/secret_service_store.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/log.h"

namespace Engine::Platform {
namespace {

// The schema name and attribute names are part of how stored entries are matched, so changing them
// would leave existing secrets unfound. It is static because libsecret receives a pointer to it.
const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.vantor.Credential",
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// The error's text, then frees it.
std::string TakeMessage(GError* error) {
  std::string message = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

// Only an existing session bus is used: no bus is ever launched on the player's behalf.
bool SessionBusPresent() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path give false instead of an
    // exception.
    return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
  }
  return false;
}

}  // namespace

SecretServiceStore::SecretServiceStore(std::string application) : application_(std::move(application)) {}

bool SecretServiceStore::IsAvailable() {
  if (!SessionBusPresent()) return false;
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!service) {
    Log::Info("No Secret Service in this desktop session: " + TakeMessage(error), "CredentialStore");
    return false;
  }
  g_object_unref(service);
  return true;
}

std::optional<std::string> SecretServiceStore::Read(const std::string& name) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "application", application_.c_str(), "name",
                                              name.c_str(), nullptr);
  // A null result has two meanings, so the error is tested first: with an error the lookup failed,
  // without one there is no such entry.
  if (error) throw std::runtime_error("The keyring could not be read: " + TakeMessage(error));
  if (!secret) return std::nullopt;
  std::string value = secret;
  // libsecret's own free function clears the buffer before releasing it, which a plain g_free
  // would not do.
  secret_password_free(secret);
  return value;
}

void SecretServiceStore::Write(const std::string& name, const std::string& secret) {
  GError* error = nullptr;
  std::string label = application_ + " " + name;
  // An entry with the same attributes is replaced. The label is only for display in keyring tools,
  // and the final null ends the attribute list.
  gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                               nullptr, &error, "application", application_.c_str(), "name",
                                               name.c_str(), nullptr);
  if (!stored) throw std::runtime_error("The keyring could not be written: " + TakeMessage(error));
}

void SecretServiceStore::Delete(const std::string& name) {
  GError* error = nullptr;
  secret_password_clear_sync(Schema(), nullptr, &error, "application", application_.c_str(), "name", name.c_str(),
                             nullptr);
  // Only the error is checked, so deleting a name that was not stored succeeds quietly.
  if (error) throw std::runtime_error("The keyring entry could not be deleted: " + TakeMessage(error));
}

}  // namespace Engine::Platform
