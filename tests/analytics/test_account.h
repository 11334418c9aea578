// A logged-in organisation account for the loopback tests: logs in once at the reference site and
// hands out its session id as the bearer token, like the real account client does.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/http/http.h"
#include "engine/runtime.h"
#include "saving/auth_service.h"

namespace AnalyticsTest {

// Performs one real login while being constructed and afterwards answers from the session id and
// user id it kept. The constructor drives the given runtime until the response arrives, so an
// object exists only after a successful login. Logout and Login then merely flip a flag without
// contacting the site, and that flag decides whether UserId and CreateRequest present the account
// or an anonymous user.
class TestAccount : public Tessary::IAuthService {
 public:
  // Logs in at drupalUrl with the password; throws when the site refuses.
  TestAccount(Engine::Runtime& runtime, const std::string& drupalUrl, const std::string& user, const std::string& pass) {
    Engine::WebRequest request;
    request.method = "POST";
    request.url = *Engine::Uri::Resolve(drupalUrl, "service_user/login");
    // ordered_json keeps the members in the order written here, with the serializer version first;
    // plain json would sort them by name.
    request.body = nlohmann::ordered_json{{"__serializerVersion", 2}, {"username", user}, {"password", pass}, {"sessid", nullptr}}.dump();
    request.contentType = "application/json";
    request.SetHeader("Content-Type", "application/json");
    Engine::WebResponse response = runtime.RunUntilComplete(Engine::Http::Send(request));
    if (!response.IsSuccess()) throw std::runtime_error("login refused: " + response.body);
    auto json = nlohmann::json::parse(response.body);
    // Both lookups are strict: at throws when a member is missing, and get throws when it isn't a
    // string, so a numeric uid fails the construction.
    sessionId_ = json.at("sessid").get<std::string>();
    userId_ = json.at("user").at("uid").get<std::string>();
  }

  // "-1" is the id of a user who isn't logged in; the real id is kept for a later Login.
  std::string UserId() const override { return loggedIn_ ? userId_ : "-1"; }
  std::optional<std::string> UserDisplayName() const override { return std::nullopt; }
  int32_t ActivityId() const override { return 30; }
  bool IsLoggedIn() const override { return loggedIn_; }
  bool ShowLoginPrompt() const override { return false; }
  Engine::Task<Tessary::LoginResult> Login(const std::string&, const std::string&) override { return Login(); }
  // Completes at once with status 200 and makes the session from construction usable again, so a
  // test can log out and back in without a password.
  Engine::Task<Tessary::LoginResult> Login() override {
    loggedIn_ = true;
    return Engine::Task<Tessary::LoginResult>::FromResult(Tessary::LoginResult{true, 200, ""});
  }
  void Logout() override { loggedIn_ = false; }
  Engine::WebRequest CreateRequest(const std::string& method, const std::string& baseUri, const std::string& endpoint,
                                   const std::optional<std::string>& payload) override {
    Engine::WebRequest request;
    request.method = method;
    request.url = *Engine::Uri::Resolve(baseUri, endpoint);
    if (payload) request.body = *payload;
    // The session is read when the request is created, so a request built before Logout keeps its
    // token.
    request.SetHeader("Authorization", loggedIn_ ? "Bearer " + sessionId_ : "Bearer anonymous");
    request.SetHeader("Content-Type", "application/json");
    return request;
  }

 private:
  std::string sessionId_;
  std::string userId_;
  // Starts true because the constructor throws before finishing if the site refuses.
  bool loggedIn_ = true;
};

}  // namespace AnalyticsTest
