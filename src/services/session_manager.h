// The thin layer the screens use for accounts: login and logout through the account service; a
// logout also sends the pending analytics, starts a new analytics session and clears the save state.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/analytics_manager.h"
#include "saving/auth_service.h"
#include "saving/manager/save_manager.h"

namespace Tessary {

class SessionManager {
 public:
  SessionManager(std::shared_ptr<IAuthService> authService, std::shared_ptr<IAnalyticsManager> analyticsManager,
                 std::shared_ptr<ISaveManager> saveManager);

  bool IsLoggedIn() const { return authService_->IsLoggedIn(); }
  std::optional<std::string> UserDisplayName() const { return authService_->UserDisplayName(); }
  bool ShowLoginPrompt() const { return authService_->ShowLoginPrompt(); }
  Engine::Task<LoginResult> Login(const std::string& user, const std::string& pass) {
    return authService_->Login(user, pass);
  }
  Engine::Task<LoginResult> Login() { return authService_->Login(); }
  // Uploads the pending events (whatever comes of it), logs out, starts a new analytics session and
  // resets the save state; the serial number stays, the caller loads again for the next user.
  Engine::Task<void> Logout();

  const std::shared_ptr<IAuthService>& AuthService() const { return authService_; }

 private:
  std::shared_ptr<IAuthService> authService_;
  std::shared_ptr<IAnalyticsManager> analyticsManager_;
  std::shared_ptr<ISaveManager> saveManager_;
};

}  // namespace Tessary
