// An account service whose player the test sets; it talks to no server.
#pragma once

#include <optional>
#include <string>

#include "saving/auth_service.h"

namespace TestSupport {

// The getters read the public fields on every call, so a test can change the player midway. Login
// and Logout leave those fields alone; only the test signs anybody in or out.
class FakeAccount : public Tessary::IAuthService {
 public:
  std::string userId = "-1";  // "-1": nobody
  bool loggedIn = false;
  int32_t activityId = 30;

  std::string UserId() const override { return userId; }
  std::optional<std::string> UserDisplayName() const override { return std::nullopt; }
  int32_t ActivityId() const override { return activityId; }
  bool IsLoggedIn() const override { return loggedIn; }
  bool ShowLoginPrompt() const override { return false; }
  // Completes at once with a default result, so awaiting it needs no clock.
  Engine::Task<Tessary::LoginResult> Login(const std::string&, const std::string&) override {
    return Engine::Task<Tessary::LoginResult>::FromResult({});
  }
  Engine::Task<Tessary::LoginResult> Login() override { return Engine::Task<Tessary::LoginResult>::FromResult({}); }
  void Logout() override {}
  // Only the method is carried over; the other arguments are dropped.
  Engine::WebRequest CreateRequest(const std::string& method, const std::string&, const std::string&,
                                   const std::optional<std::string>&) override {
    Engine::WebRequest request;
    request.method = method;
    return request;
  }
};

}  // namespace TestSupport
