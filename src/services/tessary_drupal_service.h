// The client of the organisation's web site: password and silent login, logout, and the
// authenticated requests every other organisation service sends.
//
// The session cookie ("<session name>=<session id>") is kept under "Cookie" in the device's protected
// credential store, so the next start logs in silently. A browser build leaves cookies to the
// browser. Without a protected store the cookie operations raise NotImplementedError; a password
// login then still succeeds for this run (it is just not remembered) and a logout still completes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/platform_providers.h"
#include "engine/http_request.h"
#include "engine/task.h"
#include "saving/auth_service.h"
#include "services/system_credential_store.h"
#include "services/login_response.h"
#include "services/service_config.h"

namespace Tessary {

class TessaryDrupalService : public IAuthService {
 public:
  static constexpr const char* COOKIE_KEY = "Cookie";  // name of the stored session cookie
  // Name of the stored player of that session ({"uid", "name"}), so that a start without the site
  // still knows whose saves on this device are the player's.
  static constexpr const char* USER_KEY = "User";
  // The answer of every login without a configured site (ServiceConfig::HasOrganisationSite false).
  static constexpr const char* NO_SITE = "No organisation site is configured";
  static constexpr const char* INVALID_CREDENTIALS = "Invalid credentials!";

  // credentialStore: the device's protected store for the session cookie; null when it has none.
  TessaryDrupalService(std::shared_ptr<IPlatformProvider> platformProvider,
                       std::shared_ptr<ILoginResponseProvider> loginResponseProvider, const ServiceConfig& config,
                       std::shared_ptr<ICredentialStore> credentialStore = nullptr);

  std::string UserId() const override { return std::to_string(userId_); }
  std::optional<std::string> UserDisplayName() const override { return userDisplayName_; }
  int32_t ActivityId() const override { return activityId_; }
  bool IsLoggedIn() const override { return userId_ != -1 && sessionId_.has_value(); }
  bool ShowLoginPrompt() const override { return showLoginPrompt_; }
  const std::optional<std::string>& SessionId() const { return sessionId_; }

  // Logs in with a user name and password; a blank one sends the connect request instead, which
  // succeeds only when the site already knows the session as a user's.
  Engine::Task<LoginResult> Login(const std::string& user, const std::string& pass) override;
  // Silent login from the stored session cookie. A failed request fails the task, except when no
  // answer came at all (no network, site down) and a player is remembered with the cookie: the
  // player is then taken as logged in from the stored session (the result says {false, 0}), so
  // their saves on this device stay theirs; the site checks the session at its next request.
  Engine::Task<LoginResult> Login() override;
  // Forgets the user and the stored cookie; sends nothing.
  void Logout() override;
  // A request to endpoint resolved against baseUri, with "Authorization" "Bearer <session id>" (or
  // "Bearer anonymous") and the JSON payload as body when it is not blank.
  Engine::WebRequest CreateRequest(const std::string& method, const std::string& baseUri, const std::string& endpoint,
                                   const std::optional<std::string>& payload) override;
  // The login request: "service_user/login" with the credentials, or "system/connect" when either is blank.
  Engine::WebRequest CreateLoginRequest(const std::string& user, const std::string& pass);

  const std::string& BaseUri() const { return baseUri_; }

 private:
  bool IsPhone() const;
  bool IsBrowser() const;
  void ClearCookieCacheOnPhones() const;
  std::optional<std::string> ReadCookie();
  void WriteCookie(const std::string& cookie);
  // Forgets the stored session cookie; in a browser the site is asked to end the session (whose
  // HttpOnly cookie no script can delete) by its cookie and this bearer token.
  void DeleteCookie(const std::optional<std::string>& endedSessionId);
  void Apply(const LoginResponse& response);
  std::string CommunicationError(int status) const;
  Engine::Task<LoginResult> PasswordLogin(Engine::WebRequest request);  // the service outlives its tasks
  Engine::Task<LoginResult> SilentLogin(Engine::WebRequest request);
  bool TakeRememberedPlayer();  // the stored player and session, when both are there

  std::string baseUri_;
  int32_t userId_ = -1;
  std::optional<std::string> userDisplayName_;
  int32_t activityId_;
  std::optional<std::string> sessionId_;
  bool showLoginPrompt_;
  bool hasSite_;  // a site is configured; else no login is offered or sent
  std::shared_ptr<IPlatformProvider> platformProvider_;
  std::shared_ptr<ILoginResponseProvider> loginResponseProvider_;
  std::shared_ptr<ICredentialStore> credentialStore_;
};

}  // namespace Tessary
