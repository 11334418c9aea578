/*
 * Checks how TessaryUserEventService turns event batches into web requests and web responses into
 * SendEventsResult values, without a network. The fixture installs a scripted transport that
 * records requests and answers through a handler, which a test sets before sending. FakeAccount
 * supplies a login state that tests change while the service is in use. Sending needs the runtime
 * to run until the task completes, except when the address is unusable and the task has already
 * failed on return.
 */
#include <gtest/gtest.h>

#include "analytics/client_event_json.h"
#include "analytics/user_event_service.h"
#include "engine/http/http.h"
#include "analytics_test_support.h"
#include "engine/http/scripted_web_transport.h"
#include "engine/runtime.h"
#include "saving/auth_service.h"

using namespace Tessary;

namespace {
// An account service whose login state the test sets; its requests carry the session as bearer token.
class FakeAccount : public IAuthService {
 public:
  std::string userId = "-1";
  // Kept apart from userId so a test can set up the half state of an id without a session, which
  // counts as logged out.
  std::optional<std::string> sessionId;
  std::string UserId() const override { return userId; }
  std::optional<std::string> UserDisplayName() const override { return std::nullopt; }
  int32_t ActivityId() const override { return 30; }
  // Needs both parts; CreateRequest relies on this check before it dereferences sessionId.
  bool IsLoggedIn() const override { return userId != "-1" && sessionId; }
  bool ShowLoginPrompt() const override { return true; }
  Engine::Task<LoginResult> Login(const std::string&, const std::string&) override { return Login(); }
  Engine::Task<LoginResult> Login() override { return Engine::Task<LoginResult>::FromResult({false, 400, ""}); }
  void Logout() override { userId = "-1"; }
  Engine::WebRequest CreateRequest(const std::string& method, const std::string& baseUri, const std::string& endpoint,
                                   const std::optional<std::string>&) override {
    Engine::WebRequest request;
    request.method = method;
    request.url = baseUri + endpoint;
    request.SetHeader("Authorization", IsLoggedIn() ? "Bearer " + *sessionId : "Bearer anonymous");
    return request;
  }
};

class UserEventServiceTest : public ::testing::Test {
 protected:
  Engine::Runtime runtime;
  std::shared_ptr<Engine::ScriptedWebTransport> transport = std::make_shared<Engine::ScriptedWebTransport>();
  // The transport is global to Engine::Http, so it is installed before each test body and taken
  // out again in the destructor, keeping one test's handler and recorded requests away from the
  // next.
  UserEventServiceTest() { Engine::Http::SetTransport(transport); }
  ~UserEventServiceTest() override { Engine::Http::SetTransport(nullptr); }

  // The smallest useful batch: an application name and a single event.
  static ClientEventBatch Batch() {
    ClientEventBatch batch;
    batch.Dimensions.AppName = "org.example.vantor";
    batch.OrderedEvents.emplace_back("game", "appLaunch");
    return batch;
  }
};
}  // namespace

TEST_F(UserEventServiceTest, PostsTheServerFormToClientUserEvents) {
  transport->SetHandler([](const Engine::WebRequest&) { return Engine::WebResponse{200, {}, "", ""}; });
  // Built without an account, the service acts as the anonymous user "-1". The base address has no
  // trailing slash here, which decides the URL expected below.
  TessaryUserEventService service("http://127.0.0.1:9/events");
  EXPECT_FALSE(service.IsLoggedIn());
  EXPECT_EQ(service.UserId(), "-1");
  ClientEventBatch batch = Batch();
  runtime.RunUntilComplete(service.SendEvents(batch));

  ASSERT_EQ(transport->Requests().size(), 1u);
  const Engine::WebRequest& request = transport->Requests()[0];
  EXPECT_EQ(request.method, "POST");
  // Relative resolution replaces the last path segment when the base doesn't end in a slash, so
  // "events" gives way to "clientUserEvents". With "events/" as the base, the segment is kept, as
  // the next test shows.
  EXPECT_EQ(request.url, "http://127.0.0.1:9/clientUserEvents");
  EXPECT_EQ(request.body, EventJson::WriteBatch(batch, {ClientEventSerializationContext::DestinationEnum::Server}));
  EXPECT_EQ(request.contentType, "application/json");
  // Compares the whole list, so the order counts and an additional header would fail the test too.
  EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{
                                 {"Authorization", "Bearer anonymous"}, {"Content-Type", "application/json"}}));
}

TEST_F(UserEventServiceTest, LoggedInAccountsSessionIsTheBearerToken) {
  auto account = std::make_shared<FakeAccount>();
  TessaryUserEventService service(account, "http://127.0.0.1:9/events/");
  account->userId = "42";  // a user id without a session is not logged in
  EXPECT_FALSE(service.IsLoggedIn());
  EXPECT_EQ(service.CreateRequest("POST", service.BaseUri(), "clientUserEvents", "{}").headers[0].second,
            "Bearer anonymous");
  // The service was built before this change, yet the checks below see it, so login state must be
  // read from the account at each call and not copied at construction.
  account->sessionId = "s3cr3t";
  EXPECT_TRUE(service.IsLoggedIn());
  EXPECT_EQ(service.UserId(), "42");
  // The payload is only a space and a line break, which must be treated like no payload at all.
  Engine::WebRequest request = service.CreateRequest("POST", service.BaseUri(), "clientUserEvents", " \n");
  EXPECT_EQ(request.url, "http://127.0.0.1:9/events/clientUserEvents");
  EXPECT_EQ(request.headers[0], (std::pair<std::string, std::string>{"Authorization", "Bearer s3cr3t"}));
  EXPECT_TRUE(request.body.empty()) << "a blank payload sends no body";
  EXPECT_TRUE(request.contentType.empty());
}

TEST_F(UserEventServiceTest, AnswersBecomeResults) {
  struct Case {
    Engine::WebResponse response;
    SendEventsResult expected;
  };
  const std::string prefix = TessaryUserEventService::REQUEST_ERROR_PREFIX;
  // The server's own message is used for 200 and 400 when the body is JSON. A 400 with another
  // body, and the 401, 503 and 0 cases, give the prefix followed by the transport's error text;
  // the 401 does so although its body has a message. A success without a readable message still
  // succeeds, with nullopt.
  const std::vector<Case> cases = {
      {{200, {}, R"({"message":"Stored 1 events."})", ""}, {true, 200, std::string("Stored 1 events.")}},
      {{202, {}, "", ""}, {true, 202, std::nullopt}},
      {{200, {}, "accepted", ""}, {true, 200, std::nullopt}},
      {{400, {}, R"({"message":"Missing member \"dimensions\"."})", "HTTP/1.1 400 Bad Request"},
       {false, 400, std::string("Missing member \"dimensions\".")}},
      {{400, {}, "<html>", "HTTP/1.1 400 Bad Request"}, {false, 400, prefix + "HTTP/1.1 400 Bad Request"}},
      {{401, {}, R"({"message":"log in again"})", "HTTP/1.1 401 Unauthorized"},
       {false, 401, prefix + "HTTP/1.1 401 Unauthorized"}},
      {{503, {}, "", "HTTP/1.1 503 Service Unavailable"}, {false, 503, prefix + "HTTP/1.1 503 Service Unavailable"}},
      {{0, {}, "", "Couldn't connect to server"}, {false, 0, prefix + "Couldn't connect to server"}},
  };
  TessaryUserEventService service("http://127.0.0.1:9/events/");
  for (const Case& c : cases) {
    // The handler refers to the current case, so it is replaced on every pass before the batch is
    // sent.
    transport->SetHandler([&](const Engine::WebRequest&) { return c.response; });
    EXPECT_EQ(runtime.RunUntilComplete(service.SendEvents(Batch())), c.expected) << c.response.status << " " << c.response.body;
  }
}

TEST_F(UserEventServiceTest, AddressThatIsNotAbsoluteFailsTheTask) {
  TessaryUserEventService service("events/");
  auto task = service.SendEvents(Batch());
  // Checked without running the runtime: the failure is stored in the task right away, and Result
  // rethrows it.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.Result(), std::invalid_argument);
  // The address is rejected before anything reaches the transport.
  EXPECT_TRUE(transport->Requests().empty());
}
