#include "crypto.h"
#include "request_util.h"
#include "routes.h"

namespace VantorServices {
namespace {

constexpr size_t kMaxNameBytes = 240;
constexpr size_t kMaxPasswordBytes = 1024;

Json LoginAnswer(const std::string& token, const std::string& uid, const std::string& name) {
  Json answer = Json::object();
  answer["__serializerVersion"] = 2;
  answer["sessid"] = token;
  answer["session_name"] = kSessionCookieName;
  answer["user"] = Json{{"uid", uid}, {"name", name}};
  return answer;
}

// Answers with the session's user when the request carries a known session (cookie or bearer),
// else with the anonymous user, uid "0".
void Connect(const httplib::Request& request, httplib::Response& response, Store& store) {
  for (const auto& token : {CookieValue(request, kSessionCookieName), BearerToken(request)}) {
    if (!token || token->empty() || *token == "anonymous") continue;
    if (auto user = store.SessionUser(Sha256Hex(*token))) {
      ReplyJson(response, 200, LoginAnswer(*token, std::to_string(user->uid), user->name));
      return;
    }
  }
  ReplyJson(response, 200, LoginAnswer("", "0", ""));
}

void Login(const httplib::Request& request, httplib::Response& response, Store& store) {
  auto body = ReadJsonObject(request, response);
  if (!body) return;
  MemberReader members(*body);
  auto name = members.String("username");
  auto password = members.String("password");
  members.String("sessid", false, true);
  if (!members.Ok()) return ReplyMessage(response, 400, members.error);
  if (name->empty() || password->empty() || name->size() > kMaxNameBytes || password->size() > kMaxPasswordBytes)
    return ReplyMessage(response, 400, "Wrong username or password.");
  auto found = store.FindUser(*name);
  if (!found) {
    BurnPasswordCheck(*password);
    return ReplyMessage(response, 400, "Wrong username or password.");
  }
  if (!VerifyPassword(*password, found->second)) return ReplyMessage(response, 400, "Wrong username or password.");
  std::string token = RandomToken();
  store.AddSession(Sha256Hex(token), found->first.uid);
  response.set_header("Set-Cookie", std::string(kSessionCookieName) + "=" + token + "; Path=/; HttpOnly; SameSite=Lax");
  ReplyJson(response, 200, LoginAnswer(token, std::to_string(found->first.uid), found->first.name));
}

}  // namespace

void AddAccountRoutes(httplib::Server& server, Store& store) {
  server.Post("/services/rest/system/connect",
              [&store](const httplib::Request& q, httplib::Response& r) { Connect(q, r, store); });
  server.Post("/services/rest/service_user/login",
              [&store](const httplib::Request& q, httplib::Response& r) { Login(q, r, store); });
}

std::optional<Caller> IdentifyCaller(const httplib::Request& request, httplib::Response& response, Store& store) {
  auto token = BearerToken(request);
  if (!token) {
    ReplyMessage(response, 401, "An \"Authorization: Bearer\" header is required.");
    return std::nullopt;
  }
  if (*token == "anonymous") return Caller{true, std::nullopt};
  auto user = store.SessionUser(Sha256Hex(*token));
  if (!user) {
    ReplyMessage(response, 401, "The session is unknown or has ended; log in again.");
    return std::nullopt;
  }
  return Caller{false, user};
}

}  // namespace VantorServices
