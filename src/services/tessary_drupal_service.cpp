#include "services/tessary_drupal_service.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "analytics/not_implemented_error.h"
#include "engine/http/http.h"
#include "engine/log.h"
#include "services/web_request_error.h"

namespace Tessary {

namespace {
constexpr const char* LOG_CONTEXT = "TessaryDrupalService";

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// Throws when the base is not absolute. The Login methods turn that into a failed task and Logout
// logs it, while CreateRequest lets it reach its caller.
std::string Resolve(const std::string& base, const std::string& endpoint) {
  std::optional<std::string> url = Engine::Uri::Resolve(base, endpoint);
  if (!url) throw std::invalid_argument("The service address is not an absolute URI: " + base);
  return *url;
}

}  // namespace

TessaryDrupalService::TessaryDrupalService(std::shared_ptr<IPlatformProvider> platformProvider,
                                           std::shared_ptr<ILoginResponseProvider> loginResponseProvider,
                                           const ServiceConfig& config,
                                           std::shared_ptr<ICredentialStore> credentialStore)
    : baseUri_(config.DrupalUrl),
      activityId_(config.ActivityId),
      showLoginPrompt_(config.ShowLogin && config.HasOrganisationSite),
      hasSite_(config.HasOrganisationSite),
      platformProvider_(std::move(platformProvider)),
      loginResponseProvider_(std::move(loginResponseProvider)),
      credentialStore_(std::move(credentialStore)) {
  if (!platformProvider_) throw std::invalid_argument("platformProvider");
  if (!loginResponseProvider_) throw std::invalid_argument("loginResponseProvider");
}

bool TessaryDrupalService::IsPhone() const {
  auto platform = platformProvider_->Platform();
  return platform == Engine::RuntimePlatform::IOS || platform == Engine::RuntimePlatform::Android;
}

bool TessaryDrupalService::IsBrowser() const {
  return platformProvider_->Platform() == Engine::RuntimePlatform::WebGL;
}

// Both request builders call this before anything else, so on phones the cache is emptied ahead of
// each request they make. Login adds the stored cookie afterwards as an explicit header.
void TessaryDrupalService::ClearCookieCacheOnPhones() const {
  if (IsPhone()) Engine::Http::ClearCookieCache();
}

std::optional<std::string> TessaryDrupalService::ReadCookie() {
  if (IsBrowser()) return std::nullopt;  // the browser sends the site's cookies itself
  if (!credentialStore_) throw NotImplementedError("No protected credential store for the session cookie on this device");
  return credentialStore_->Read(COOKIE_KEY);
}

void TessaryDrupalService::WriteCookie(const std::string& cookie) {
  if (IsBrowser()) return;
  if (!credentialStore_) throw NotImplementedError("No protected credential store for the session cookie on this device");
  credentialStore_->Write(COOKIE_KEY, cookie);
}

void TessaryDrupalService::DeleteCookie(const std::optional<std::string>& endedSessionId) {
  if (IsBrowser()) {
    Engine::Http::ClearCookieCache();
    // Otherwise the browser would still send the cookie, and the next start would log in with it.
    Engine::WebRequest request;
    request.method = "POST";
    request.url = Resolve(baseUri_, "service_user/logout");
    request.SetHeader("Authorization", "Bearer " + endedSessionId.value_or("anonymous"));
    request.SetHeader("Content-Type", "application/json");
    Engine::Http::Send(request);  // not awaited: the player is logged out here whatever the site answers
    return;
  }
  if (!credentialStore_) throw NotImplementedError("No protected credential store for the session cookie on this device");
  credentialStore_->Delete(COOKIE_KEY);
  credentialStore_->Delete(USER_KEY);
}

// Called only after the user id was found not to be 0. It sets the id and session id together
// because IsLoggedIn needs both.
void TessaryDrupalService::Apply(const LoginResponse& response) {
  userId_ = ParseUid(response.User.Id);
  userDisplayName_ = response.User.Name;
  sessionId_ = response.SessionId;
}

std::string TessaryDrupalService::CommunicationError(int status) const {
  return "Error communicating with " + Engine::Uri::Host(baseUri_) + ". Code " + std::to_string(status) + ".";
}

Engine::WebRequest TessaryDrupalService::CreateRequest(const std::string& method, const std::string& baseUri,
                                                       const std::string& endpoint,
                                                       const std::optional<std::string>& payload) {
  ClearCookieCacheOnPhones();
  Engine::WebRequest request;
  request.method = method;
  request.url = Resolve(baseUri, endpoint);
  // A payload of white space counts as none: the body and its content type stay unset, though the
  // header below is still sent.
  if (payload && !IsBlank(*payload)) {
    request.body = *payload;
    request.contentType = "application/json";
  }
  // IsLoggedIn has checked that sessionId_ holds a value, so it can be dereferenced here.
  request.SetHeader("Authorization", IsLoggedIn() ? "Bearer " + *sessionId_ : std::string("Bearer anonymous"));
  request.SetHeader("Content-Type", "application/json");
  return request;
}

Engine::WebRequest TessaryDrupalService::CreateLoginRequest(const std::string& user, const std::string& pass) {
  ClearCookieCacheOnPhones();
  Engine::WebRequest request;
  request.method = "POST";
  // One blank field is enough: a user name with a password of only spaces sends the connect
  // request, without credentials.
  if (IsBlank(user) || IsBlank(pass)) {
    request.url = Resolve(baseUri_, "system/connect");
  } else {
    request.url = Resolve(baseUri_, "service_user/login");
    request.body = Serializer::Write(LoginPayload{user, pass, std::nullopt});
    request.contentType = "application/json";
  }
  // Unlike CreateRequest, a missing session leaves the token empty instead of "anonymous".
  request.SetHeader("Authorization", "Bearer " + sessionId_.value_or(""));
  request.SetHeader("Content-Type", "application/json");
  return request;
}

Engine::Task<LoginResult> TessaryDrupalService::Login(const std::string& user, const std::string& pass) {
  if (!hasSite_) return Engine::Task<LoginResult>::FromResult({false, 0, NO_SITE});
  try {
    return PasswordLogin(CreateLoginRequest(user, pass));
  } catch (...) {
    return Engine::Task<LoginResult>::FromException(std::current_exception());
  }
}

Engine::Task<LoginResult> TessaryDrupalService::PasswordLogin(Engine::WebRequest request) {
  Engine::WebResponse response = co_await Engine::Http::Send(request);
  if (response.status == 400) co_return LoginResult{false, 400, INVALID_CREDENTIALS};
  if (!response.IsSuccess()) co_return LoginResult{false, response.status, CommunicationError(response.status)};

  LoginResponse login = loginResponseProvider_->Get(response.body);
  // The connect answer of a session the site does not know names its anonymous user: no login.
  if (ParseUid(login.User.Id) == 0) co_return LoginResult{false, 400, INVALID_CREDENTIALS};
  Apply(login);
  try {
    WriteCookie(login.SessionCookie.value_or("") + "=" + login.SessionId.value_or(""));
    if (!IsBrowser() && credentialStore_)
      credentialStore_->Write(USER_KEY, nlohmann::json{{"uid", userId_}, {"name", userDisplayName_.value_or("")}}.dump());
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("The login is not remembered on this device: ") + e.what(), LOG_CONTEXT);
  }
  co_return LoginResult{true, 200, ""};
}

Engine::Task<LoginResult> TessaryDrupalService::Login() {
  if (!hasSite_) return Engine::Task<LoginResult>::FromResult({false, 0, NO_SITE});
  try {
    Engine::WebRequest request = CreateLoginRequest("", "");
    std::optional<std::string> cookie = ReadCookie();
    if (cookie && !IsBlank(*cookie)) request.SetHeader("Cookie", *cookie);
    return SilentLogin(std::move(request));
  } catch (...) {
    return Engine::Task<LoginResult>::FromException(std::current_exception());
  }
}

bool TessaryDrupalService::TakeRememberedPlayer() {
  if (IsBrowser() || !credentialStore_) return false;
  std::optional<std::string> cookie = credentialStore_->Read(COOKIE_KEY);
  std::optional<std::string> user = credentialStore_->Read(USER_KEY);
  if (!cookie || !user) return false;
  nlohmann::json json = nlohmann::json::parse(*user, nullptr, false);
  size_t equals = cookie->find('=');
  if (!json.is_object() || !json.contains("uid") || !json["uid"].is_number_integer() || json["uid"].get<int64_t>() <= 0 ||
      equals == std::string::npos)
    return false;
  userId_ = json["uid"].get<int32_t>();
  if (json.contains("name") && json["name"].is_string()) userDisplayName_ = json["name"].get<std::string>();
  sessionId_ = cookie->substr(equals + 1);
  return true;
}

Engine::Task<LoginResult> TessaryDrupalService::SilentLogin(Engine::WebRequest request) {
  std::string body;
  std::exception_ptr unanswered;  // the failure of a request no answer came to
  try {
    body = co_await SendForText(std::move(request));
  } catch (const WebRequestError& e) {
    if (e.Status() != 0) throw;
    unanswered = std::current_exception();
  }
  if (unanswered) {
    bool remembered = false;
    try {
      remembered = TakeRememberedPlayer();
    } catch (const std::exception& e) {
      Engine::Log::Warning(std::string("The remembered player could not be read: ") + e.what(), LOG_CONTEXT);
    }
    if (!remembered) std::rethrow_exception(unanswered);
    Engine::Log::Info("The site cannot be reached; going on as the player remembered on this device", LOG_CONTEXT);
    co_return LoginResult{false, 0, CommunicationError(0)};
  }
  LoginResponse login = loginResponseProvider_->Get(body);
  if (ParseUid(login.User.Id) == 0) co_return LoginResult{false, 400, ""};
  Apply(login);
  co_return LoginResult{true, 200, ""};
}

void TessaryDrupalService::Logout() {
  // Moving out of an optional leaves it holding a moved-from string, so the reset below is still
  // needed to empty it.
  std::optional<std::string> ended = std::move(sessionId_);
  userDisplayName_.reset();
  userId_ = -1;
  sessionId_.reset();
  // The user's state is already gone, so a failure to delete the cookie is only logged and the
  // logout stands.
  try {
    DeleteCookie(ended);
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("No stored session cookie could be deleted: ") + e.what(), LOG_CONTEXT);
  }
}

}  // namespace Tessary
