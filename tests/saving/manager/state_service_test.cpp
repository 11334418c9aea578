// The activity-state client against a scripted service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "saving/manager/activity_state_service.h"
#include "services/services_test_support.h"

using namespace Tessary;
using ServicesTest::Answer;
using ServicesTest::HeaderOf;

namespace {

// Members are built in the order they are declared, so auth exists before service takes it, and
// the constructor body sets the user id after both. The tests pass because the service shares the
// auth object and looks at the id when a call is made.
class ServicesStateService : public ::testing::Test {
 protected:
  ServicesStateService() { auth->userId = "7"; }
  Engine::Runtime runtime;
  ServicesTest::ScriptedWeb web;
  std::shared_ptr<ServicesTest::FakeAuthService> auth = std::make_shared<ServicesTest::FakeAuthService>();
  TessaryStateService service{"https://state.example.org/", auth};
};

TEST_F(ServicesStateService, SaveSendsTheStateAsOneEscapedString) {
  // The handler answers in place of the network, and web also keeps each request, so a test can
  // look at what was sent after the call has ended.
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, R"({"message":"stored"})"); });
  std::string save = R"({"__serializerVersion":2,"name":"a \"quoted\" word"})";
  // The arguments 3 and 5 come back below as stateFormat and serialNumber. RunUntilComplete drives
  // the task to its end, so the request has been recorded by the time it is checked.
  IStateService::SaveResult result = runtime.RunUntilComplete(service.Save(save, 3, 5));

  EXPECT_TRUE(result.Success);
  EXPECT_EQ(result.StatusCode, 200);
  EXPECT_EQ(result.Message, "stored");
  const Engine::WebRequest& sent = web->Requests().at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "https://state.example.org/activityState");
  EXPECT_EQ(HeaderOf(sent, "Authorization"), "Bearer token-7");
  // The save is itself JSON but travels as a string value, so it is escaped once more: a plain
  // quote becomes \" and the already escaped \" becomes \\\". The user id is held as the text "7"
  // and goes out as the number 7.
  EXPECT_EQ(sent.body, R"({"__serializerVersion":2,"userId":7,"activityId":30,"stateFormat":3,"serialNumber":5,)"
                       R"("updated":null,"state":"{\"__serializerVersion\":2,\"name\":\"a \\\"quoted\\\" word\"}"})");
  // Parsing takes off exactly one level of escaping, and what is left must equal the save
  // character for character.
  EXPECT_EQ(nlohmann::json::parse(sent.body)["state"], save);
}

TEST_F(ServicesStateService, SaveOutcomes) {
  // The status decides the outcome: 204 succeeds with an empty body, while 409 and 500 fail
  // although their bodies are readable JSON.
  struct Case {
    int status;
    std::string body;
    bool success;
  };
  for (const Case& c : {Case{409, R"({"message":"Serial number refused"})", false}, Case{204, "", true},
                        Case{0, "", false}, Case{500, R"({"message":"boom"})", false}}) {
    // Capturing c by reference works because the save runs to its end inside the same pass of the
    // loop.
    web->SetHandler([&](const Engine::WebRequest&) { return Answer(c.status, c.body); });
    IStateService::SaveResult result = runtime.RunUntilComplete(service.Save("{}", 3, 1));
    EXPECT_EQ(result.Success, c.success) << c.status;
    EXPECT_EQ(result.StatusCode, c.status);
    EXPECT_FALSE(result.Message) << c.status;  // only a successful answer's message is read
  }
}

TEST_F(ServicesStateService, LoadReadsTheStoredCopy) {
  web->SetHandler([](const Engine::WebRequest&) {
    return Answer(200, R"({"userId":7,"activityId":30,"stateFormat":3,"serialNumber":4,)"
                       R"("updated":"2026-02-03T04:05:06.789Z","state":"{\"a\":1}"})");
  });
  IStateService::LoadResult result = runtime.RunUntilComplete(service.Load());
  EXPECT_EQ(web->Requests().at(0).method, "GET");
  EXPECT_EQ(web->Requests().at(0).url, "https://state.example.org/activityState/user/7/activity/30");
  EXPECT_TRUE(result.Success);
  EXPECT_EQ(result.StatusCode, 200);
  // One level of escaping is gone, so the caller gets the text that was saved and not a parsed
  // object.
  EXPECT_EQ(result.State, R"({"a":1})");
  EXPECT_EQ(result.StateFormat, 3);
  EXPECT_EQ(result.SerialNumber, 4);
  // The fraction .789 must arrive as 789 milliseconds.
  EXPECT_EQ(result.Updated, Engine::DateTime::FromParts(2026, 2, 3, 4, 5, 6, 789));
}

TEST_F(ServicesStateService, LoadOutcomes) {
  // Nothing stored: a success with serial 0, so the first upload carries 1.
  web->SetHandler([](const Engine::WebRequest&) { return Answer(404, R"({"message":"none"})"); });
  IStateService::LoadResult none = runtime.RunUntilComplete(service.Load());
  EXPECT_TRUE(none.Success);
  EXPECT_EQ(none.StatusCode, 404);
  EXPECT_EQ(none.SerialNumber, 0);
  // State and message are present but empty here, unlike the failed loads further down, where both
  // are unset. A caller can tell "nothing stored" from "could not ask".
  EXPECT_EQ(none.State, "");
  EXPECT_EQ(none.Message, "");

  // An empty "updated" leaves the minimum date-time.
  web->SetHandler([](const Engine::WebRequest&) { return Answer(200, R"({"serialNumber":2,"updated":""})"); });
  EXPECT_EQ(runtime.RunUntilComplete(service.Load()).Updated, Engine::DateTime());

  // The body offers serial 9 and a message for each status. Serial 0 and the unset fields show
  // that nothing is taken from the body of a failed answer.
  for (int status : {0, 401, 500}) {
    web->SetHandler([&](const Engine::WebRequest&) { return Answer(status, R"({"message":"x","serialNumber":9})"); });
    IStateService::LoadResult failed = runtime.RunUntilComplete(service.Load());
    EXPECT_FALSE(failed.Success);
    EXPECT_EQ(failed.StatusCode, status);
    EXPECT_EQ(failed.SerialNumber, 0);
    EXPECT_FALSE(failed.Message);
    EXPECT_FALSE(failed.State);
  }
}

TEST_F(ServicesStateService, BothCallsNeedALogin) {
  // The id "-1" stands for no login. It is changed after the service was built, which works
  // because both share the auth object.
  auth->userId = "-1";
  // The tasks are already faulted when the calls return, before the runtime has run anything, so
  // the login check comes ahead of any waiting.
  for (auto task : {service.Save("{}", 3, 1).IsFaulted(), service.Load().IsFaulted()}) EXPECT_TRUE(task);
  try {
    // Result() throws the error stored in the task, which gives access to its exact text.
    service.Load().Result();
    FAIL();
  } catch (const NotSupportedError& e) {
    EXPECT_STREQ(e.what(), "User must be logged in.");
  }
  // A refused call must not reach the service at all.
  EXPECT_TRUE(web->Requests().empty());
}

}  // namespace
