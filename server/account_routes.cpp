#include <cmath>

#include "crypto.h"
#include "limited_log.h"
#include "request_guard.h"
#include "request_util.h"
#include "routes.h"

namespace VantorServices {
namespace {

// Both limits count bytes, not characters, so a name with accented letters in UTF-8 reaches the
// limit sooner. Longer input is turned away before the store is asked or a password is checked.
constexpr size_t kMaxNameBytes = 240;
constexpr size_t kMaxPasswordBytes = 1024;

// The session id goes to a native client, which sends it back as its bearer token; a browser's
// scripts never see it: the browser's HttpOnly cookie identifies the player there.
Json LoginAnswer(const Request& request, const std::string& token, const std::string& uid, const std::string& name) {
  Json answer = Json::object();
  answer["__serializerVersion"] = 2;
  answer["sessid"] = FromBrowser(request) ? std::string() : token;
  answer["session_name"] = kSessionCookieName;
  answer["user"] = Json{{"uid", uid}, {"name", name}};
  return answer;
}

// Answers with the session's user when the request carries a known session (cookie or bearer),
// else with the anonymous user, uid "0".
void Connect(const Request& request, Response& response, Store& store) {
  for (const auto& token : {CookieValue(request, kSessionCookieName), BearerToken(request)}) {
    if (!token || token->empty() || *token == "anonymous") continue;
    if (auto user = store.SessionUser(Sha256Hex(*token))) {
      ReplyJson(response, 200, LoginAnswer(request, *token, std::to_string(user->uid), user->name));
      return;
    }
  }
  ReplyJson(response, 200, LoginAnswer(request, "", "0", ""));
}

void Login(const Request& request, Response& response, Store& store) {
  auto body = ReadJsonObject(request, response);
  if (!body) return;
  MemberReader members(*body);
  auto name = members.String("username");
  auto password = members.String("password");
  members.String("sessid", false, true);
  if (!members.Ok()) return ReplyMessage(response, 400, members.error);
  if (name->empty() || password->empty() || name->size() > kMaxNameBytes || password->size() > kMaxPasswordBytes)
    return ReplyMessage(response, 400, "Wrong username or password.");
  // Unknown names and wrong passwords are throttled alike, so neither tells which names exist; the
  // attempt is counted before its password is checked.
  auto found = store.FindUser(*name);
  if (double wait = store.CountLoginAttempt(*name, request.remoteAddress, found.has_value()); wait > 0) {
    auto seconds = static_cast<long long>(std::ceil(wait));
    response.SetHeader("Retry-After", std::to_string(seconds));
    return ReplyMessage(response, 429, "Too many failed logins; try again in " + std::to_string(seconds) + " seconds.");
  }
  bool verified = found ? VerifyPassword(*password, found->second) : (BurnPasswordCheck(*password), false);
  if (!verified) {
    static LimitedLog failedLogins("failed logins", Engine::LogLevel::Info);
    failedLogins.Write("Failed login for \"" + Printable(*name) + "\" from " + request.remoteAddress);
    return ReplyMessage(response, 400, "Wrong username or password.");
  }
  store.RecordLoginSuccess(*name);
  std::string token = RandomToken();
  store.AddSession(Sha256Hex(token), found->first.uid);
  // The cookie lasts as long as the login may; only this site's own pages send it.
  response.SetHeader("Set-Cookie", std::string(kSessionCookieName) + "=" + token + "; Path=/; Max-Age=" +
                                       std::to_string(static_cast<long long>(store.Sessions().absoluteSeconds)) +
                                       "; HttpOnly; SameSite=Strict");
  ReplyJson(response, 200, LoginAnswer(request, token, std::to_string(found->first.uid), found->first.name));
}

// Ends the session the request names (by its cookie or its bearer token) and expires the cookie: a
// browser keeps the HttpOnly cookie out of the game's reach, and would otherwise log in with it again.
void Logout(const Request& request, Response& response, Store& store) {
  for (const auto& token : {CookieValue(request, kSessionCookieName), BearerToken(request)})
    if (token && !token->empty() && *token != "anonymous") store.RevokeSession(Sha256Hex(*token));
  response.SetHeader("Set-Cookie", std::string(kSessionCookieName) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict");
  ReplyMessage(response, 200, "Logged out.");
}

}  // namespace

void AddAccountRoutes(Router& router, Store& store) {
  router.Post("/services/rest/system/connect",
              [&store](const Request& q, Response& r) { Connect(q, r, store); });
  router.Post("/services/rest/service_user/login",
              [&store](const Request& q, Response& r) { Login(q, r, store); }, {Lane::PasswordHashing});
  router.Post("/services/rest/service_user/logout",
              [&store](const Request& q, Response& r) { Logout(q, r, store); });
}

std::optional<Caller> IdentifyCaller(const Request& request, Response& response, Store& store) {
  auto token = BearerToken(request);
  if (token && *token == "anonymous") return Caller{true, std::nullopt};
  // A browser's game has no session id to send (it never sees it): its cookie says who it is. The
  // cross-site checks of the router keep other sites' pages from using that cookie.
  if (!token) token = CookieValue(request, kSessionCookieName);
  if (!token || token->empty()) {
    ReplyMessage(response, 401, "An \"Authorization: Bearer\" header is required.");
    return std::nullopt;
  }
  auto user = store.SessionUser(Sha256Hex(*token));
  if (!user) {
    ReplyMessage(response, 401, "The session is unknown or has ended; log in again.");
    return std::nullopt;
  }
  return Caller{false, user};
}

}  // namespace VantorServices
