// The harness's service addresses, resolved as the clients resolve them and sent through the engine's
// transport, reach every endpoint; a stopped server is status 0, and a restarted one answers again.
#include "engine/http/http.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"
#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Fixture that puts the engine's transport between the test and the harness's server, so every
// request made through Call crosses a real loopback connection.
class ThroughTransportTest : public ServerTest {
 protected:
  Engine::WebResponse Call(const std::string& method, const std::string& base, const std::string& endpoint,
                           const std::string& body, const std::vector<std::pair<std::string, std::string>>& headers,
                           const std::string& contentType = "application/json") {
    Engine::WebRequest request;
    request.method = method;
    // Under the usual rules for relative references the base's last segment gives way:
    // ".../services/rest/service_" with "service_user/login" becomes
    // ".../services/rest/service_user/login". Plain joining would double the "service_".
    request.url = Engine::Uri::Resolve(base, endpoint).value();
    request.headers = headers;
    request.body = body;
    // An empty body goes out without a content type, whatever the caller passed or left as the
    // default.
    request.contentType = body.empty() ? "" : contentType;
    return runtime_.RunUntilComplete(Engine::Http::Send(request));
  }
  void SetUp() override {
    ServerTest::SetUp();
    transport_ = Engine::CurlTransport::Install();
  }
  // Runs before the fixture's members are destroyed, so the engine no longer refers to the
  // transport when transport_ and then runtime_ go away.
  void TearDown() override { Engine::Http::SetTransport(nullptr); }
  Engine::Runtime runtime_;
  std::shared_ptr<Engine::CurlTransport> transport_;
};

TEST_F(ThroughTransportTest, EveryServiceAnswersAtItsResolvedAddress) {
  auto& s = Services();
  int uid = s.AddUser("tess", "pw");
  Json login{{"__serializerVersion", 2}, {"username", "tess"}, {"password", "pw"}, {"sessid", nullptr}};
  auto loggedIn = Call("POST", s.DrupalUrl(), "service_user/login", login.dump(), {{"Authorization", "Bearer "}});
  ASSERT_EQ(loggedIn.status, 200) << loggedIn.body;
  std::string token = Json::parse(loggedIn.body)["sessid"];
  std::vector<std::pair<std::string, std::string>> auth{{"Authorization", "Bearer " + token}};

  auto connect = Call("POST", s.DrupalUrl(), "system/connect", "", {{"Cookie", "SESSvantor=" + token}});
  EXPECT_EQ(Json::parse(connect.body)["user"]["uid"], std::to_string(uid));
  std::string load = "activityState/user/" + std::to_string(uid) + "/activity/30";
  EXPECT_EQ(Call("GET", s.ActivityStateUrl(), load, "", auth).status, 404);
  Json upload{{"userId", uid}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", 1}, {"updated", nullptr}, {"state", "{}"}};
  EXPECT_EQ(Call("POST", s.ActivityStateUrl(), "activityState", upload.dump(), auth).status, 200);
  EXPECT_EQ(Call("GET", s.ActivityStateUrl(), load, "", auth).status, 200);
  Json batch{{"__serializerVersion", 2}, {"dimensions", {{"appName", "v"}, {"appVersion", "1"}, {"sessionId", nullptr}}},
             {"unorderedEvents", Json::array()}, {"orderedEvents", Json::array()}};
  EXPECT_EQ(Call("POST", s.UserEventUrl(), "clientUserEvents", batch.dump(), {{"Authorization", "Bearer anonymous"}}).status, 200);
  EXPECT_EQ(Call("GET", s.PollUrl(), "pollResults/3", "", {}).status, 200);
  PartnerPlayer player = s.AddPartnerPlayer("pia");
  auto me = Call("GET", s.PelionUrl(), "/api/players/logged-in", "", {{"Cookie", player.CookieHeader()}});
  EXPECT_EQ(me.status, 200);
  auto saved = Call("POST", s.PelionUrl(), "/api/players-game-sessions", "game_id=852&data=e30=&token=" + Json::parse(me.body)["form_token"].get<std::string>(),
                    {{"Cookie", player.CookieHeader()}}, "application/x-www-form-urlencoded");
  EXPECT_EQ(saved.status, 200) << saved.body;
}

TEST_F(ThroughTransportTest, AStoppedServerIsStatusZeroAndTheSameTransportReachesItAgainAfterRestart) {
  auto connect = [&] { return Call("POST", Services().DrupalUrl(), "system/connect", "", {}); };
  ASSERT_EQ(connect().status, 200);  // leaves a pooled connection behind
  Services().Stop();
  // The pooled connection now leads to a dead process. The transport must report that as status 0
  // with an error text, not as an HTTP answer or an exception.
  auto offline = connect();
  EXPECT_EQ(offline.status, 0);
  EXPECT_FALSE(offline.error.empty());
  Services().Start();
  // Works without a new address or transport, because the harness starts the server on its earlier
  // port.
  EXPECT_EQ(connect().status, 200);
}

}  // namespace
}  // namespace Vantor::Testing
