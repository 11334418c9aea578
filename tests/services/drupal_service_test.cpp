// The organisation's account client and the session manager, against a scripted site.
#include <gtest/gtest.h>

#include "analytics/not_implemented_error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "services/platform_info.h"
#include "services/session_manager.h"
#include "services/tessary_drupal_service.h"
#include "fake_analytics.h"
#include "services_test_support.h"

using namespace Tessary;
using ServicesTest::Answer;
using ServicesTest::HeaderOf;

namespace {

// Drives the account client against scripted web answers and checks what it sends, what it reports
// and what it leaves in the credential store. Each fixture test sets a handler on the web, builds
// a client with Make and runs the returned tasks on the runtime. The platform stub reports the
// value it was built with, so one test can compare browser and phone cookie handling. The fixture
// shares its store with the clients it makes, so a test can plant a cookie before a login or look
// for one afterwards. The last test puts a session manager on top, with fake analytics and a save
// manager.
class FixedPlatform : public IPlatformProvider {
 public:
  explicit FixedPlatform(Engine::RuntimePlatform p) : platform(p) {}
  Engine::RuntimePlatform Platform() const override { return platform; }
  Engine::RuntimePlatform platform;
};

// The uid is text, not a number, and the client hands it on as "7". Name and sessid together make
// the remembered cookie, "SESSvantor=S3CR3T".
const char* kLoginAnswer =
    R"({"__serializerVersion":2,"sessid":"S3CR3T","session_name":"SESSvantor","user":{"uid":"7","name":"ada"}})";
// Sent with status 200 like a real login, so the tests using it prove that the client looks at the
// user and not just at the HTTP status.
const char* kAnonymousAnswer =
    R"({"__serializerVersion":2,"sessid":"","session_name":"SESSvantor","user":{"uid":"0","name":""}})";

class ServicesDrupal : public ::testing::Test {
 protected:
  ServicesDrupal() {
    config.DrupalUrl = "https://site.example.org/services/rest/service_";
    config.ActivityId = 30;
  }
  // Each call gives a new client with no user, but with the same store behind it. Passing false
  // for withStore hands over a null store, the case of a desktop without a keyring.
  std::shared_ptr<TessaryDrupalService> Make(Engine::RuntimePlatform platform = Engine::RuntimePlatform::Linux,
                                             bool withStore = true) {
    return std::make_shared<TessaryDrupalService>(std::make_shared<FixedPlatform>(platform),
                                                  std::make_shared<LoginResponseProvider>(), config,
                                                  withStore ? store : nullptr);
  }
  // Declared first, so it is built before the store and the web and destroyed after them.
  Engine::Runtime runtime;
  ServiceConfig config;
  std::shared_ptr<ServicesTest::MemoryCredentialStore> store = std::make_shared<ServicesTest::MemoryCredentialStore>();
  ServicesTest::ScriptedWeb web;
};

TEST_F(ServicesDrupal, PasswordLoginSendsThePayloadAndRemembersTheCookie) {
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kLoginAnswer); });
  auto service = Make();
  // The quote in the password checks the JSON escaping: pa"ss has to arrive in the body as pa\"ss.
  LoginResult result = runtime.RunUntilComplete(service->Login("ada", "pa\"ss"));

  EXPECT_TRUE(result.Success);
  EXPECT_EQ(result.StatusCode, 200);
  EXPECT_EQ(result.Message, "");
  const Engine::WebRequest& sent = web->Requests().at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "https://site.example.org/services/rest/service_user/login");
  EXPECT_EQ(sent.body, R"({"__serializerVersion":2,"username":"ada","password":"pa\"ss","sessid":null})");
  EXPECT_EQ(sent.contentType, "application/json");
  // There is no session yet, so nothing follows the word Bearer; once logged in, the same header
  // carries the session id.
  EXPECT_EQ(HeaderOf(sent, "Authorization"), "Bearer ");
  EXPECT_EQ(service->UserId(), "7");
  EXPECT_EQ(service->UserDisplayName(), "ada");
  EXPECT_TRUE(service->IsLoggedIn());
  EXPECT_EQ(store->secrets.at("Cookie"), "SESSvantor=S3CR3T");

  Engine::WebRequest request = service->CreateRequest("GET", "https://state.example.org/", "activityState", "");
  EXPECT_EQ(HeaderOf(request, "Authorization"), "Bearer S3CR3T");
  EXPECT_EQ(HeaderOf(request, "Content-Type"), "application/json");
  EXPECT_TRUE(request.body.empty());
}

TEST_F(ServicesDrupal, PasswordLoginFailuresBecomeResults) {
  struct Case {
    int status;
    std::string message;
  };
  // A 400 becomes the fixed text about credentials, while other failures name the host and the
  // code. The site's own message, "no", does not reach the result in any of the three cases.
  for (const Case& c : {Case{400, "Invalid credentials!"},
                        Case{500, "Error communicating with site.example.org. Code 500."},
                        Case{0, "Error communicating with site.example.org. Code 0."}}) {
    // The handler holds c by reference. That works because the login ends within the same pass of
    // the loop, and the next pass sets a new handler.
    web->SetHandler([&](const Engine::WebRequest&) { return Answer(c.status, R"({"message":"no"})"); });
    auto service = Make();
    LoginResult result = runtime.RunUntilComplete(service->Login("ada", "wrong"));
    EXPECT_FALSE(result.Success) << c.status;
    EXPECT_EQ(result.StatusCode, c.status);
    EXPECT_EQ(result.Message, c.message);
    EXPECT_FALSE(service->IsLoggedIn());
  }
  EXPECT_TRUE(store->secrets.empty());
}

TEST_F(ServicesDrupal, BlankPasswordConnectsAndOnlyALoggedInSessionCounts) {
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kAnonymousAnswer); });
  auto service = Make();
  // Two spaces count as blank, so the client asks system/connect who is logged in instead of
  // posting a password to user/login.
  LoginResult result = runtime.RunUntilComplete(service->Login("ada", "  "));
  EXPECT_EQ(web->Requests().at(0).url, "https://site.example.org/services/rest/system/connect");
  EXPECT_TRUE(web->Requests().at(0).body.empty());
  // The site's anonymous user is no login, whatever the call answered.
  EXPECT_FALSE(result.Success);
  EXPECT_FALSE(service->IsLoggedIn());
  // With nobody logged in the id is "-1"; the anonymous user's "0" is not taken over.
  EXPECT_EQ(service->UserId(), "-1");

  // The same client can try again after a failed attempt, and an empty password takes the blank
  // route too.
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kLoginAnswer); });
  EXPECT_TRUE(runtime.RunUntilComplete(service->Login("ada", "")).Success);
  EXPECT_EQ(service->UserId(), "7");
}

TEST_F(ServicesDrupal, NonNumericUidFailsTheLogin) {
  web->SetHandler([](const Engine::WebRequest&) {
    return Answer(200, R"({"sessid":"S","session_name":"N","user":{"uid":"seven","name":"x"}})");
  });
  auto service = Make();
  auto task = service->Login("ada", "pw");
  // Waits only until the task is done, so that its failure can be examined as a state of the task.
  runtime.RunUntil([&] { return task.IsCompleted(); });
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_FALSE(service->IsLoggedIn());
}

TEST_F(ServicesDrupal, SilentLoginSendsTheStoredCookieVerbatim) {
  // Planted before the login to stand for a cookie kept from an earlier run.
  store->secrets["Cookie"] = "SESSvantor=S3CR3T";
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kLoginAnswer); });
  auto service = Make();
  LoginResult result = runtime.RunUntilComplete(service->Login());
  EXPECT_EQ(result.Success, true);
  EXPECT_EQ(result.StatusCode, 200);
  const Engine::WebRequest& sent = web->Requests().at(0);
  EXPECT_EQ(sent.url, "https://site.example.org/services/rest/system/connect");
  EXPECT_EQ(HeaderOf(sent, "Cookie"), "SESSvantor=S3CR3T");
  EXPECT_EQ(service->UserId(), "7");
  // The session id comes from the answer's sessid field, not from cutting up the stored cookie.
  EXPECT_EQ(service->SessionId(), "S3CR3T");
}

TEST_F(ServicesDrupal, SilentLoginOutcomes) {
  auto service = Make();
  // No cookie stored: no Cookie header; the site answers its anonymous user.
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kAnonymousAnswer); });
  LoginResult anonymous = runtime.RunUntilComplete(service->Login());
  EXPECT_FALSE(HeaderOf(web->Requests().at(0), "Cookie"));
  EXPECT_FALSE(anonymous.Success);
  // The site answered 200, yet the result says 400: the client reports an anonymous answer as a
  // refused login, with an empty message.
  EXPECT_EQ(anonymous.StatusCode, 400);
  EXPECT_EQ(anonymous.Message, "");
  EXPECT_FALSE(service->IsLoggedIn());

  // No network: the task fails and nothing changes.
  web->SetHandler([](const Engine::WebRequest&) { return Answer(0); });
  auto offline = service->Login();
  runtime.RunUntil([&] { return offline.IsCompleted(); });
  ASSERT_TRUE(offline.IsFaulted());
  // Only std::logic_error is caught here, so an exception of another type would escape and fail
  // the test.
  try {
    std::rethrow_exception(offline.Exception());
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()), "Web request encountered an error: Connection refused");
  }
  EXPECT_FALSE(service->IsLoggedIn());
}

TEST_F(ServicesDrupal, LogoutForgetsUserAndCookieWithoutARequest) {
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kLoginAnswer); });
  auto service = Make();
  runtime.RunUntilComplete(service->Login("ada", "pw"));
  // Counted after the login, so the comparison below covers the logout alone.
  size_t sent = web->Requests().size();
  service->Logout();
  EXPECT_EQ(web->Requests().size(), sent);
  EXPECT_FALSE(service->IsLoggedIn());
  EXPECT_EQ(service->UserId(), "-1");
  EXPECT_FALSE(service->UserDisplayName());
  EXPECT_FALSE(store->secrets.count("Cookie"));
  Engine::WebRequest request = service->CreateRequest("POST", "https://e.example.org/", "clientUserEvents", "{}");
  // A request made without a session names "anonymous" as its bearer, whereas the login request
  // leaves that place empty.
  EXPECT_EQ(HeaderOf(request, "Authorization"), "Bearer anonymous");
  EXPECT_EQ(request.body, "{}");
}

TEST_F(ServicesDrupal, WithoutAProtectedStoreTheCookieIsNotKeptAnywhere) {
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kLoginAnswer); });
  auto service = Make(Engine::RuntimePlatform::Linux, false);
  // The silent login cannot read a cookie: it fails, and start-up goes on anonymously.
  auto silent = service->Login();
  runtime.RunUntil([&] { return silent.IsCompleted(); });
  ASSERT_TRUE(silent.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(silent.Exception()), NotImplementedError);

  // A password login still logs in for this run, and a logout still completes.
  Engine::LogCapture log;
  // The missing store costs only the remembering: the session lives in the client's memory, and
  // the failed write ends in a warning instead of a failed login.
  EXPECT_TRUE(runtime.RunUntilComplete(service->Login("ada", "pw")).Success);
  EXPECT_TRUE(service->IsLoggedIn());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "not remembered"));
  // The warning may say that the cookie was lost, but must not write the session id into the log.
  EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "S3CR3T"));
  service->Logout();
  EXPECT_FALSE(service->IsLoggedIn());
}

TEST_F(ServicesDrupal, BrowserAndPhoneCookieHandling) {
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kLoginAnswer); });
  auto browser = Make(Engine::RuntimePlatform::WebGL);
  runtime.RunUntilComplete(browser->Login("ada", "pw"));
  EXPECT_TRUE(store->secrets.empty());  // the browser keeps the site's cookies
  // Taken just before the logout, so that exactly one further request can be required below.
  size_t sent = web->Requests().size();
  browser->Logout();
  EXPECT_EQ(web->CookieClears(), 1);
  // The cookie is out of the game's reach (HttpOnly): the site is asked to end the session.
  ASSERT_EQ(web->Requests().size(), sent + 1);
  const Engine::WebRequest& logout = web->Requests().back();
  EXPECT_EQ(logout.method, "POST");
  EXPECT_EQ(logout.url, "https://site.example.org/services/rest/service_user/logout");
  // The logout request still carries the old session id, so it has to be built before the client
  // forgets the session.
  EXPECT_EQ(HeaderOf(logout, "Authorization"), "Bearer S3CR3T");
  EXPECT_FALSE(browser->IsLoggedIn());

  auto phone = Make(Engine::RuntimePlatform::Android);
  // The browser's logout has already raised this counter, so the phone is measured from the
  // present value.
  int before = web->CookieClears();
  phone->CreateRequest("GET", "https://s.example.org/", "x", std::nullopt);
  // On the phone, building a request is enough to clear the web cookies; it is not even sent here.
  EXPECT_EQ(web->CookieClears(), before + 1);
}

TEST_F(ServicesDrupal, IsLoggedInNeedsASessionId) {
  web->SetHandler([](const Engine::WebRequest&) {
    // The answer has a user but no sessid. The client takes over uid 9 and still does not count as
    // logged in.
    return Answer(200, R"({"session_name":"N","user":{"uid":"9","name":"x"}})");
  });
  auto service = Make();
  runtime.RunUntilComplete(service->Login("ada", "pw"));
  EXPECT_EQ(service->UserId(), "9");
  EXPECT_FALSE(service->IsLoggedIn());
}

TEST_F(ServicesDrupal, SessionLogoutWithoutNetworkStillCompletes) {
  ServicesTest::TempDataFolder folder;
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, kLoginAnswer); });
  auto service = Make();
  auto analytics = std::make_shared<ServicesTest::FakeAnalytics>();  // its uploads fail as without network
  auto saves = std::make_shared<SaveManager>(service, std::make_shared<ServicesTest::FakeStateService>(),
                                             std::make_shared<ServicesTest::TestSaveState>());
  SessionManager session(service, analytics, saves);
  EXPECT_TRUE(runtime.RunUntilComplete(session.Login("ada", "pw")).Success);
  EXPECT_TRUE(session.IsLoggedIn());
  EXPECT_EQ(session.UserDisplayName(), "ada");
  // Loaded while the site still answers, so there is a playthrough and a serial number to compare
  // with after the logout.
  runtime.RunUntilComplete(saves->Load());
  int64_t serial = saves->SerialNumber();
  Engine::Guid playthrough = saves->SaveState().PlaythroughId;
  Engine::Guid analyticsSession = analytics->SessionId();

  web->SetHandler([](const Engine::WebRequest&) { return Answer(0); });
  runtime.RunUntilComplete(session.Logout());
  // One upload is tried and fails, and the logout carries on regardless.
  EXPECT_EQ(analytics->sends, 1);
  EXPECT_FALSE(session.IsLoggedIn());
  EXPECT_NE(analytics->SessionId(), analyticsSession);
  EXPECT_NE(saves->SaveState().PlaythroughId, playthrough);
  // The logout starts a new playthrough but does not advance the serial number.
  EXPECT_EQ(saves->SerialNumber(), serial);
}

}  // namespace
