// Poll answers as analytics events, and the fetched poll results.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "fake_analytics.h"
#include "services/poll_manager.h"
#include "services_test_support.h"

using namespace Tessary;
using ServicesTest::Answer;
using ServicesTest::HeaderOf;

namespace {

// Checks the poll manager on top of the poll service, with scripted web answers and recorded
// analytics. Submitted answers leave as analytics events without a web request, while FetchData
// requests the results and stores them in the manager for lookup by poll and answer. Serve sets
// the reply for later requests, so it must come before the fetch it is meant for.
class ServicesPolls : public ::testing::Test {
 protected:
  Engine::Runtime runtime;
  ServicesTest::ScriptedWeb web;
  std::shared_ptr<ServicesTest::FakeAnalytics> analytics = std::make_shared<ServicesTest::FakeAnalytics>();
  // Members are initialised in declared order: the service needs analytics, and the manager needs
  // the service, so neither may move above what it uses.
  std::shared_ptr<TessaryPollService> service =
      std::make_shared<TessaryPollService>("https://polls.example.org/v1/", 44, analytics);
  PollManager manager{service};
  void Serve(int status, std::string body) {
    // Captures by copy, because the handler runs after Serve has returned and its parameters are
    // gone.
    web->SetHandler([=](const Engine::WebRequest&) { return Answer(status, body); });
  }
};

TEST_F(ServicesPolls, AnAnswerIsAnUnorderedEvent) {
  Engine::Guid id = Engine::Guid::NewGuid();
  manager.SubmitResponse(id, "q1", "yes");
  ASSERT_EQ(analytics->events.size(), 1u);
  const auto& event = analytics->events[0];
  EXPECT_EQ(event.name, "poll");
  EXPECT_EQ(event.category, "poll");
  EXPECT_FALSE(event.ordered);
  ASSERT_EQ(event.attributes.size(), 3u);
  EXPECT_EQ(event.attributes[0], EventAttribute::Create("poll_id", "q1"));
  EXPECT_EQ(event.attributes[1], EventAttribute::Create("answer_id", "yes"));
  EXPECT_EQ(event.attributes[2].ValueText(), id.ToString());
  EXPECT_TRUE(web->Requests().empty());
}

TEST_F(ServicesPolls, FetchStoresTheResultsInOrder) {
  Serve(200, R"([{"id":"q1","results":[{"name":"yes","value":0.75},{"name":"no","value":0}]},{"id":"q2","results":[]}])");
  IPollService::FetchResult result = runtime.RunUntilComplete(manager.FetchData());
  EXPECT_TRUE(result.Success);
  EXPECT_EQ(result.StatusCode, 200);
  EXPECT_FALSE(result.Message);
  const Engine::WebRequest& sent = web->Requests().at(0);
  EXPECT_EQ(sent.url, "https://polls.example.org/v1/pollResults/44");
  EXPECT_EQ(HeaderOf(sent, "Content-Type"), "application/json");
  EXPECT_FALSE(HeaderOf(sent, "Authorization"));

  ASSERT_NE(manager.GetResults("q1"), nullptr);
  EXPECT_EQ(*manager.GetResults("q1"), (std::vector<PollManager::PollAnswer>{{"yes", 0.75f}, {"no", 0.0f}}));
  EXPECT_EQ(manager.GetResult("q1", "no"), 0.0f);
  // -1 marks an unknown poll or answer, which keeps it apart from the real result 0 of "no".
  EXPECT_EQ(manager.GetResult("q1", "maybe"), -1.0f);
  EXPECT_EQ(manager.GetResult("q9", "yes"), -1.0f);
  EXPECT_EQ(manager.GetResults("q9"), nullptr);
  // A poll without answers is known but empty; only an unknown poll gives a null pointer.
  EXPECT_TRUE(manager.GetResults("q2")->empty());

  // A successful empty answer clears everything.
  Serve(200, "");
  EXPECT_TRUE(runtime.RunUntilComplete(manager.FetchData()).Success);
  EXPECT_EQ(manager.GetResults("q1"), nullptr);
}

TEST_F(ServicesPolls, UnreadableDocumentsFailWithTheParseMessage) {
  // The id "q1" appears twice, which makes the whole fetch fail although the JSON itself is valid.
  Serve(200, R"([{"id":"q1","results":[{"name":"a","value":1}]},{"id":"q1","results":[]}])");
  Engine::LogCapture log;
  IPollService::FetchResult twice = runtime.RunUntilComplete(manager.FetchData());
  EXPECT_FALSE(twice.Success);
  EXPECT_EQ(twice.Message, "Failed to parse response from server.");
  EXPECT_EQ(manager.GetResult("q1", "a"), 1.0f);  // the first occurrence stays
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "q1"));

  // In turn: a document cut short, a poll without results, an id that is a number, and a top level
  // that is not a list.
  for (const char* body : {"{", R"([{"id":"q3"}])", R"([{"id":7,"results":[]}])", "42"}) {
    Serve(200, body);
    IPollService::FetchResult bad = runtime.RunUntilComplete(manager.FetchData());
    EXPECT_FALSE(bad.Success) << body;
    EXPECT_EQ(bad.Message, PollManager::PARSE_FAILED) << body;
  }
}

TEST_F(ServicesPolls, AFailedRequestFailsTheTaskAndKeepsTheResults) {
  Serve(200, R"([{"id":"q1","results":[{"name":"a","value":2}]}])");
  runtime.RunUntilComplete(manager.FetchData());
  for (int status : {0, 500}) {
    Serve(status, "");
    auto task = manager.FetchData();
    // Waits only for the task to end, so that its fault can be examined afterwards.
    runtime.RunUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsFaulted()) << status;
    // The value from the fetch before the loop survives both failures, unlike after a successful
    // empty answer, which clears it.
    EXPECT_EQ(manager.GetResult("q1", "a"), 2.0f);
  }
}

}  // namespace
