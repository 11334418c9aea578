// The organisation site's login: password login, the session cookie, the anonymous answer, bad input.
#include <algorithm>
#include <thread>
#include <vector>

#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Drives the login, connect and logout endpoints over HTTP and checks the answers, the stored rows
// and the server log. Users are added directly through Services().AddUser; a token then comes from
// posting LoginBody or from LoginToken, and goes back to the server as a cookie or a bearer
// header. Connect does not refuse an unknown session but answers user "0", so that uid is how the
// tests recognise a session that has ended. Each test that needs a user picks a name no other test
// here uses, because AddUser throws on a taken one.
class AccountsTest : public ServerTest {};

// Both parameters are Json rather than strings so that the bad-input cases can put a number or
// null where text belongs.
Json LoginBody(const Json& name, const Json& password) {
  return Json{{"__serializerVersion", 2}, {"username", name}, {"password", password}, {"sessid", nullptr}};
}

TEST_F(AccountsTest, PasswordLoginGivesASessionThatConnectRecognisesByCookieOrBearer) {
  int uid = Services().AddUser("ada", "correct horse");
  Reply login = Post("/services/rest/service_user/login", LoginBody("ada", "correct horse").dump());
  ASSERT_EQ(login.status, 200) << login.body;
  Json answer = login.Json();
  // The organisation site's answers carry the uid as text, so the number from AddUser is converted
  // before comparing.
  EXPECT_EQ(answer["user"]["uid"], std::to_string(uid));
  EXPECT_EQ(answer["user"]["name"], "ada");
  EXPECT_EQ(answer["session_name"], "SESSvantor");
  std::string token = answer["sessid"];
  ASSERT_EQ(token.size(), 64u);
  auto cookie = login.headers.find("Set-Cookie");
  ASSERT_NE(cookie, login.headers.end());
  // rfind with position 0 can match only at the start, which makes this a starts-with test. The
  // semicolon in the prefix shows that the cookie value ends right after the token.
  EXPECT_EQ(cookie->second.rfind("SESSvantor=" + token + ";", 0), 0u) << cookie->second;

  // The silent login sends the stored cookie text verbatim.
  Reply byCookie = Post("/services/rest/system/connect", "", {{"Cookie", "SESSvantor=" + token}});
  ASSERT_EQ(byCookie.status, 200);
  EXPECT_EQ(byCookie.Json()["user"]["uid"], std::to_string(uid));
  // Connect hands back the token it was given instead of making a new session.
  EXPECT_EQ(byCookie.Json()["sessid"], token);
  Reply byBearer = Post("/services/rest/system/connect", "", Bearer(token));
  EXPECT_EQ(byBearer.Json()["user"]["uid"], std::to_string(uid));

  // A second login is a second, different session; both stay valid.
  std::string second = LoginToken("ada", "correct horse");
  EXPECT_NE(second, token);
  EXPECT_EQ(Post("/services/rest/system/connect", "", Bearer(token)).Json()["user"]["uid"], std::to_string(uid));
}

TEST_F(AccountsTest, LogoutEndsTheSessionItNamesAndExpiresTheCookie) {
  int uid = Services().AddUser("lin", "logged out soon");
  std::string byCookie = LoginToken("lin", "logged out soon");
  std::string byBearer = LoginToken("lin", "logged out soon");
  // Three sessions of one user: the first is ended by cookie, the second by bearer header, and the
  // third must outlive both logouts.
  std::string kept = LoginToken("lin", "logged out soon");
  // The first set pairs a real cookie with "Bearer anonymous", so the logout has to find its
  // session in the cookie although an Authorization header is present.
  for (const auto& headers : std::vector<std::multimap<std::string, std::string>>{
           {{"Cookie", "SESSvantor=" + byCookie}, {"Authorization", "Bearer anonymous"}}, Bearer(byBearer)}) {
    Reply logout = Post("/services/rest/service_user/logout", "", headers);
    ASSERT_EQ(logout.status, 200) << logout.body;
    auto cookie = logout.headers.find("Set-Cookie");
    ASSERT_NE(cookie, logout.headers.end());
    // An empty value together with Max-Age=0 makes a browser drop its stored cookie.
    EXPECT_EQ(cookie->second.rfind("SESSvantor=;", 0), 0u) << cookie->second;
    EXPECT_NE(cookie->second.find("Max-Age=0"), std::string::npos) << cookie->second;
  }
  // An ended token gets two different answers: connect falls back to the anonymous user, while the
  // activity-state service refuses it with 401.
  for (const std::string& ended : {byCookie, byBearer}) {
    EXPECT_EQ(Post("/services/rest/system/connect", "", {{"Cookie", "SESSvantor=" + ended}}).Json()["user"]["uid"], "0");
    EXPECT_EQ(Get("/state/activityState/user/" + std::to_string(uid) + "/activity/30", Bearer(ended)).status, 401);
  }
  EXPECT_EQ(Post("/services/rest/system/connect", "", Bearer(kept)).Json()["user"]["uid"], std::to_string(uid));
  EXPECT_EQ(Post("/services/rest/service_user/logout", "").status, 200);  // nobody to log out: still fine
}

TEST_F(AccountsTest, ConnectWithoutAKnownSessionAnswersTheAnonymousUser) {
  // The sets cover no header at all, a cookie with an unknown token, a bearer header without a
  // token and the literal word anonymous.
  for (const auto& headers : std::vector<std::multimap<std::string, std::string>>{
           {}, {{"Cookie", "SESSvantor=deadbeef"}}, {{"Authorization", "Bearer "}}, {{"Authorization", "Bearer anonymous"}}}) {
    Reply reply = Post("/services/rest/system/connect", "", headers);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.Json()["user"]["uid"], "0");
    EXPECT_EQ(reply.Json()["sessid"], "");
  }
}

TEST_F(AccountsTest, BadLoginsAre400WithAMessage) {
  // Five rows below name grace in a readable body. The throttling test expects 429 from a name's
  // seventh failure on, so more rows for grace could change the status seen here.
  Services().AddUser("grace", "hopper");
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"wrong password", LoginBody("grace", "Hopper").dump()},
      {"unknown user", LoginBody("nobody", "hopper").dump()},
      {"SQL in the name", LoginBody("grace' OR '1'='1", "hopper").dump()},
      {"SQL in the password", LoginBody("grace", "' OR '1'='1").dump()},
      {"empty password", LoginBody("grace", "").dump()},
      {"missing password", Json{{"username", "grace"}}.dump()},
      {"password not a string", LoginBody("grace", 12).dump()},
      {"user name null", LoginBody(nullptr, "hopper").dump()},
      {"malformed JSON", "{\"username\": \"grace\", "},
      {"not an object", "[\"grace\", \"hopper\"]"},
      {"empty body", ""},
  };
  for (const auto& c : cases) {
    Reply reply = Post("/services/rest/service_user/login", c.body);
    EXPECT_EQ(reply.status, 400) << c.what;
    EXPECT_FALSE(reply.Message().empty()) << c.what << ": " << reply.body;
    // A refused login must not set a session cookie.
    EXPECT_EQ(reply.headers.count("Set-Cookie"), 0u) << c.what;
  }
}

TEST_F(AccountsTest, RepeatedFailuresAreThrottledAlikeForUnknownNamesAndWrongPasswords) {
  Services().AddUser("kim", "right");
  // The same sequence runs for a name that does not exist and for one that does; a difference in
  // status would reveal which names are taken.
  for (const char* name : {"nobody-here", "kim"}) {
    for (int i = 0; i < 6; ++i)  // five failures of a name are free; the sixth makes the next attempts wait
      EXPECT_EQ(Post("/services/rest/service_user/login", LoginBody(name, "wrong").dump()).status, 400) << name;
    Reply refused = Post("/services/rest/service_user/login", LoginBody(name, "wrong").dump());
    EXPECT_EQ(refused.status, 429) << name;
    EXPECT_NE(refused.headers.find("Retry-After"), refused.headers.end()) << name;
    EXPECT_FALSE(refused.Message().empty());
  }
  // Even the right password waits: the answer tells nothing about the name or the password.
  EXPECT_EQ(Post("/services/rest/service_user/login", LoginBody("kim", "right").dump()).status, 429);
  // The attempted password must not reach the log. The search is for the bare word, so a log
  // message using "wrong" in its own text would fail here too.
  EXPECT_EQ(Services().ServerLog().find("wrong"), std::string::npos);
}

// Attempts sent together are counted before any password is checked: five free ones and the one
// that starts the wait, never more.
TEST_F(AccountsTest, ParallelWrongPasswordsCheckAtMostTheFreeFailuresAndOneMore) {
  Services().AddUser("rush", "right");
  std::vector<int> statuses(100);
  std::vector<std::thread> senders;
  for (size_t i = 0; i < statuses.size(); ++i)
    senders.emplace_back([&, i] { statuses[i] = Post("/services/rest/service_user/login", LoginBody("rush", "wrong").dump()).status; });
  for (auto& sender : senders) sender.join();
  EXPECT_LE(std::count(statuses.begin(), statuses.end(), 400), 6);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 400) + std::count(statuses.begin(), statuses.end(), 429), 100);
}

// The client address that the throttle counts comes from a proxy's header only when the server trusts it.
TEST_F(AccountsTest, AForwardedAddressIsTakenOnlyFromATrustedProxy) {
  ServiceHarness behindProxy({"--trusted-proxy", "127.0.0.1"});
  struct Case {
    const char* forwardedFor;
    bool trusted;
    const char* address;
  } cases[] = {
      {"203.0.113.9, 198.51.100.7", true, "198.51.100.7"},
      {"198.51.100.8", false, "127.0.0.1"},
      {"not an address", true, "127.0.0.1"},
  };
  for (const auto& c : cases) {
    ServiceHarness& services = c.trusted ? behindProxy : Services();
    std::string name = std::string("forwarded-") + (c.trusted ? "t-" : "u-") + c.address;
    Send(services.Port(), "POST", "/services/rest/service_user/login", LoginBody(name, "wrong").dump(),
         {{"X-Forwarded-For", c.forwardedFor}});
    EXPECT_NE(services.ServerLog().find("\"" + name + "\" from " + c.address + "\n"), std::string::npos) << c.forwardedFor;
  }
}

TEST_F(AccountsTest, PasswordsAndSessionIdsAreNeitherStoredInTheClearNorLogged) {
  Services().AddUser("linus", "pa55-phrase");
  Post("/services/rest/service_user/login", LoginBody("linus", "pa55-phrase-typo").dump());
  std::string token = LoginToken("linus", "pa55-phrase");
  ASSERT_FALSE(token.empty());
  Post("/services/rest/system/connect", "", {{"Cookie", "SESSvantor=" + token}});

  auto hashes = Services().QueryTexts("SELECT password_hash FROM users WHERE name = 'linus'");
  ASSERT_EQ(hashes.size(), 1u);
  std::string hash = hashes[0], stored;
  for (const auto& digest : Services().QueryTexts("SELECT token_hash FROM sessions")) stored += digest + ",";

  EXPECT_EQ(hash.rfind("pbkdf2_sha256$600000$", 0), 0u) << hash;
  EXPECT_EQ(hash.find("pa55-phrase"), std::string::npos);
  EXPECT_EQ(stored.find(token), std::string::npos);
  std::string log = Services().ServerLog();
  EXPECT_NE(log.find("Failed login for \"linus\""), std::string::npos);  // the log is being written
  EXPECT_EQ(log.find("pa55-phrase"), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
}

TEST_F(AccountsTest, AddUserRefusesATakenNameAndAnEmptyPassword) {
  Services().AddUser("margaret", "apollo");
  // Differs from the stored name only in its capital letter, so names are compared without regard
  // to case.
  EXPECT_THROW(Services().AddUser("Margaret", "other"), std::runtime_error);
  EXPECT_THROW(Services().AddUser("hamilton", ""), std::runtime_error);
  // The refused AddUser must not have replaced margaret's password with "other".
  EXPECT_EQ(Post("/services/rest/service_user/login", LoginBody("margaret", "other").dump()).status, 400);
}

}  // namespace
}  // namespace Vantor::Testing
