// Requests another site's page makes in the player's name: refused by their origin or body type,
// the partner's forms without the player's token, and the browser's scripts never see the session id.
#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Json = nlohmann::ordered_json;
using Headers = std::multimap<std::string, std::string>;

class CrossSiteTest : public ServerTest {
 protected:
  std::string Own() const { return "http://127.0.0.1:" + std::to_string(Port()); }
  static std::string LoginBody(const std::string& name, const std::string& password) {
    return Json{{"__serializerVersion", 2}, {"username", name}, {"password", password}, {"sessid", nullptr}}.dump();
  }
  std::string StateBody(int uid, int serial) const {
    return Json{{"userId", uid}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", serial}, {"state", "{}"}}.dump();
  }
  int ConnectedUid(const std::string& token) {
    return std::stoi(Post("/services/rest/system/connect", "", {{"Cookie", "SESSvantor=" + token}}).Json()["user"]["uid"].get<std::string>());
  }
};

TEST_F(CrossSiteTest, ForgedRequestsAreRefusedAndChangeNothing) {
  int victim = Services().AddUser("victim", "victim-pw");
  Services().AddUser("attacker", "attacker-pw");
  std::string token = LoginToken("victim", "victim-pw");
  const std::string cookie = "SESSvantor=" + token;
  struct Case {
    const char* what;
    std::string path, body, contentType;
    Headers headers;
    int status;
  } cases[] = {
      {"login posted as text/plain", "/services/rest/service_user/login", LoginBody("attacker", "attacker-pw"), "text/plain", {}, 415},
      {"login posted as a form", "/services/rest/service_user/login", LoginBody("attacker", "attacker-pw"),
       "application/x-www-form-urlencoded", {}, 415},
      {"login from another site", "/services/rest/service_user/login", LoginBody("attacker", "attacker-pw"), "application/json",
       {{"Origin", "http://evil.example"}}, 403},
      {"login from another port", "/services/rest/service_user/login", LoginBody("attacker", "attacker-pw"), "application/json",
       {{"Origin", "http://127.0.0.1:1"}}, 403},
      {"login from an opaque origin", "/services/rest/service_user/login", LoginBody("attacker", "attacker-pw"), "application/json",
       {{"Origin", "null"}}, 403},
      {"login from an opaque origin of another site", "/services/rest/service_user/login", LoginBody("attacker", "attacker-pw"),
       "application/json", {{"Origin", "null"}, {"Sec-Fetch-Site", "cross-site"}}, 403},
      {"logout from another site", "/services/rest/service_user/logout", "", "application/json",
       {{"Cookie", cookie}, {"Sec-Fetch-Site", "cross-site"}}, 403},
      {"logout from another port of this host", "/services/rest/service_user/logout", "", "application/json",
       {{"Cookie", cookie}, {"Sec-Fetch-Site", "same-site"}}, 403},
      {"save by cookie from another site", "/state/activityState", StateBody(victim, 1), "application/json",
       {{"Cookie", cookie}, {"Origin", "http://evil.example"}, {"Sec-Fetch-Site", "cross-site"}}, 403},
      {"save by cookie as text/plain", "/state/activityState", StateBody(victim, 1), "text/plain", {{"Cookie", cookie}}, 415},
  };
  for (const auto& c : cases) {
    Reply reply = Send(Port(), "POST", c.path, c.body, c.headers, c.contentType);
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body;
    EXPECT_FALSE(reply.Message().empty()) << c.what;
    EXPECT_EQ(reply.headers.count("Set-Cookie"), 0u) << c.what;
  }
  EXPECT_EQ(ConnectedUid(token), victim);  // still logged in
  EXPECT_FALSE(Services().State(victim, 30).has_value());
}

TEST_F(CrossSiteTest, TheBrowsersOwnPagesUseTheCookieAndNeverSeeTheSessionId) {
  int uid = Services().AddUser("pupil", "pupil-pw");
  Headers page{{"Origin", Own()}, {"Sec-Fetch-Site", "same-origin"}};
  Reply login = Send(Port(), "POST", "/services/rest/service_user/login", LoginBody("pupil", "pupil-pw"), page);
  ASSERT_EQ(login.status, 200) << login.body;
  EXPECT_EQ(login.Json()["sessid"], "");
  std::string cookie = login.headers.find("Set-Cookie")->second;
  EXPECT_NE(cookie.find("; Max-Age=2592000;"), std::string::npos) << cookie;  // the login's 30 days
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
  std::string token = cookie.substr(cookie.find('=') + 1, 64);

  Headers withCookie = page;
  withCookie.emplace("Cookie", "SESSvantor=" + token);
  Reply connect = Send(Port(), "POST", "/services/rest/system/connect", "", withCookie);
  EXPECT_EQ(connect.Json()["user"]["uid"], std::to_string(uid));
  EXPECT_EQ(connect.Json()["sessid"], "");
  EXPECT_EQ(Post("/services/rest/system/connect", "", {{"Cookie", "SESSvantor=" + token}}).Json()["sessid"], token);  // native

  withCookie.emplace("Authorization", "Bearer ");  // what the game sends with no session id to hand
  EXPECT_EQ(Send(Port(), "POST", "/state/activityState", StateBody(uid, 1), withCookie).status, 200);
  EXPECT_EQ(Services().State(uid, 30)->serialNumber, 1);
  Reply load = Send(Port(), "GET", "/state/activityState/user/" + std::to_string(uid) + "/activity/30", "", withCookie);
  EXPECT_EQ(load.status, 200);
  EXPECT_EQ(load.headers.find("X-Content-Type-Options")->second, "nosniff");
}

TEST_F(CrossSiteTest, AnAllowedPartnerOriginMayPostItsPlayersForms) {
  ServiceHarness services({"--allowed-origin", "https://partner.example.org"});
  PartnerPlayer player = services.AddPartnerPlayer("framed");
  std::string token = Send(services.Port(), "GET", "/api/players/logged-in", "", {{"Cookie", player.CookieHeader()}})
                          .Json()["form_token"];
  auto post = [&](const std::string& origin) {
    return Send(services.Port(), "POST", "/api/players-game-sessions", "game_id=852&data=e30=&token=" + token,
                {{"Cookie", player.CookieHeader()}, {"Origin", origin}, {"Sec-Fetch-Site", "cross-site"}},
                "application/x-www-form-urlencoded");
  };
  EXPECT_EQ(post("https://elsewhere.example.org").status, 403);
  EXPECT_EQ(post("https://partner.example.org").status, 200);
  EXPECT_EQ(services.PartnerSessions(player.playerId).size(), 1u);
}

}  // namespace
}  // namespace Vantor::Testing
