// The account-service interface: who is logged in, logging in and out, and building the
// authenticated requests that every other remote service sends. The organisation's web-site client
// and the partner platform's client implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/http_request.h"
#include "engine/task.h"

namespace Tessary {

// The outcome of a login attempt.
struct LoginResult {
  bool Success = false;  // the user is now logged in
  int StatusCode = 0;    // the HTTP status of the login call; 0 when there was no network
  std::string Message;   // why it failed (empty on success)
};

class IAuthService {
 public:
  virtual ~IAuthService() = default;

  virtual std::string UserId() const = 0;                            // the user's id as text; "-1" for nobody
  virtual std::optional<std::string> UserDisplayName() const = 0;    // the name shown in dialogs, or none
  virtual int32_t ActivityId() const = 0;                            // the game's activity number
  virtual bool IsLoggedIn() const = 0;                               // a user is logged in
  virtual bool ShowLoginPrompt() const = 0;                          // the login dialog shows itself
  virtual Engine::Task<LoginResult> Login(const std::string& user, const std::string& pass) = 0;  // with a password
  virtual Engine::Task<LoginResult> Login() = 0;                     // silently, from a remembered session
  virtual void Logout() = 0;                                         // forgets the user
  // A prepared request to endpoint resolved against baseUri, authenticated for the current user,
  // with payload (JSON text) as its body when there is one.
  virtual Engine::WebRequest CreateRequest(const std::string& method, const std::string& baseUri,
                                           const std::string& endpoint,
                                           const std::optional<std::string>& payload) = 0;
};

}  // namespace Tessary
