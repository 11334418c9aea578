// The analytics manager and the events client against the reference services over loopback.
#include <gtest/gtest.h>

#include <map>

#include "analytics/analytics_manager.h"
#include "analytics_test_support.h"
#include "engine/http/http.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"
#include "test_account.h"
#include "service_harness/service_harness.h"

using namespace Tessary;
using AnalyticsTest::FakeBrowser;
using AnalyticsTest::FixedPlatform;

namespace {
// Gives each test its own runtime, journal folder and running services, with HTTP going through
// the curl transport. Tests advance the runtime themselves to let asynchronous sends finish.
class AnalyticsOverLoopback : public ::testing::Test {
 protected:
  Engine::Runtime runtime;
  AnalyticsTest::TempDataFolder folder;
  Vantor::Testing::ServiceHarness services;
  std::shared_ptr<Engine::CurlTransport> transport = Engine::CurlTransport::Install();

  // This body runs before the members are destroyed, so the transport is unset while the services
  // and the runtime still exist.
  ~AnalyticsOverLoopback() override { Engine::Http::SetTransport(nullptr); }

  // Builds a manager and returns it once it is idle. With a null account its events are stored
  // without a user id.
  std::unique_ptr<AnalyticsManager> MakeManager(std::shared_ptr<IAuthService> account = nullptr) {
    auto client = std::make_shared<TessaryUserEventService>(std::move(account), services.UserEventUrl());
    auto info = std::make_shared<DeviceInfoProvider>(std::make_shared<FakeBrowser>(),
                                                     std::make_shared<FixedPlatform>(Engine::RuntimePlatform::Linux));
    auto manager = std::make_unique<AnalyticsManager>(client, info, "org.example.vantor");
    // A new manager may already be sending journals found on disk. Tests that write journals
    // beforehand rely on this wait to see the outcome.
    runtime.RunUntil([&] { return !manager->IsSending(); });
    return manager;
  }

  void WaitForPasses(AnalyticsManager& manager) {
    // A fatal assertion leaves only this helper, so the calling test goes on to its own checks
    // after a timeout.
    ASSERT_TRUE(runtime.RunUntil([&] { return !manager.IsSending(); }, 600)) << services.ServerLog();
  }

  static std::string AttributeValue(const Vantor::Testing::StoredEvent& event, const std::string& name) {
    for (const auto& a : event.attributes)
      if (a.name == name) return a.value;
    // A marker keeps string comparisons readable when the attribute is absent. Where the value is
    // parsed with std::stoi, the marker makes it throw and the test fails.
    return "<missing>";
  }
};
}  // namespace

// Three rounds run offline, the middle one adding a journal that will be refused. After the
// restart, one pass must deliver the other two in order and set the refused one aside.
TEST_F(AnalyticsOverLoopback, JournalsWaitWhileTheServiceIsDownThenGoOldestFirst) {
  services.Stop();
  auto manager = MakeManager();
  for (const std::string name : {"first", "", "third"}) {
    if (name.empty()) {
      // A journal an earlier build wrote with an event the service refuses (it has no name).
      EventBatchJournal refused = EventBatchJournal::Create("-1");
      refused.Batch.Dimensions.AppName = "org.example.vantor";
      refused.Batch.OrderedEvents.emplace_back("game", "");
      Engine::Files::WriteAllText(folder.Journals() / refused.FileName(), refused.ToJson());
    } else {
      manager->PushEvent(name, "game", true, {EventAttribute::Create("step", name)});
    }
    runtime.RunFor(1.5);
    SendEventsResult offline = runtime.RunUntilComplete(manager->SendEvents());
    EXPECT_FALSE(offline.Success);
    // Status 0 means that no HTTP answer arrived, as opposed to an error answer from the service.
    EXPECT_EQ(offline.StatusCode, 0);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the prefix.
    EXPECT_EQ(offline.Message.value_or("").rfind(TessaryUserEventService::REQUEST_ERROR_PREFIX, 0), 0u)
        << offline.Message.value_or("");
  }
  // One journal per round: failed sends neither delete a journal nor merge it with a later one.
  EXPECT_EQ(folder.JournalFiles().size(), 3u);
  EXPECT_TRUE(services.Events().empty());

  services.Start();
  // The pass reports success although one journal is refused, so a refusal in the middle must not
  // block the journal behind it.
  EXPECT_EQ(runtime.RunUntilComplete(manager->SendEvents()), (SendEventsResult{true, 202, std::string()}));
  EXPECT_TRUE(folder.JournalFiles().empty()) << "the accepted journals are gone";
  EXPECT_EQ(Engine::Files::ListFiles(folder.Journals(), ".damaged").size(), 1u) << "the refused one is kept aside";

  auto stored = services.Events();
  ASSERT_EQ(stored.size(), 2u) << services.ServerLog();
  EXPECT_EQ(stored[0].eventName, "first");
  EXPECT_EQ(stored[1].eventName, "third");
  // A strictly smaller id also shows that the two events were stored as separate batches.
  EXPECT_LT(stored[0].batchId, stored[1].batchId);
  EXPECT_EQ(stored[0].userId, std::nullopt);
  EXPECT_TRUE(stored[0].ordered);
  EXPECT_EQ(AttributeValue(stored[0], "step"), "first");
  EXPECT_EQ(stored[0].appName, "org.example.vantor");
  EXPECT_EQ(stored[0].sessionId, manager->SessionId().ToString());
  EXPECT_EQ(stored[0].deviceVendor, "Unknown");
  EXPECT_EQ(stored[0].browserName, std::nullopt);
}

// Each cycle pushes 1000 events with the service down and 1000 with it up, so five cycles make
// 10000 events. Each carries its own seq number, which lets the end of the test detect both losses
// and duplicates.
TEST_F(AnalyticsOverLoopback, TenThousandEventsAcrossFiveOutagesArriveExactlyOnce) {
  auto manager = MakeManager();
  constexpr int kCycles = 5, kPerPhase = 1000, kPerJournal = 100;
  int next = 0;
  auto pushPhase = [&] {
    for (int k = 0; k < kPerPhase; ++k) {
      manager->PushEvent("tick", "game", k % 2 == 0, {EventAttribute::Create("seq", next++)});
      // Starts a pass at k = 99, 199, up to 999, ten per phase. The results are dropped here
      // because WaitForPasses waits for the passes later.
      if (k % kPerJournal == kPerJournal - 1) manager->SendEvents();  // passes overlap with pushes and each other
      // Steps the runtime 100 times per phase, so that pending sends can advance while events are
      // still being pushed.
      if (k % 10 == 0) runtime.Step();
    }
  };
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    services.Stop();
    pushPhase();
    WaitForPasses(*manager);
    // Checks that the outage really left a backlog; otherwise the online half would prove nothing
    // about recovery.
    EXPECT_FALSE(folder.JournalFiles().empty());
    services.Start();
    pushPhase();
    WaitForPasses(*manager);
  }
  // A last pass takes whatever the cycles left behind, and the folder must then be empty.
  EXPECT_TRUE(runtime.RunUntilComplete(manager->SendEvents(), 600).Success);
  EXPECT_TRUE(folder.JournalFiles().empty());

  std::map<int, int> arrivals;
  // A lost event makes the map smaller, while a duplicate raises its count above 1.
  for (const auto& event : services.Events()) ++arrivals[std::stoi(AttributeValue(event, "seq"))];
  EXPECT_EQ(arrivals.size(), size_t(kCycles * 2 * kPerPhase));
  for (const auto& [seq, count] : arrivals) EXPECT_EQ(count, 1) << "event " << seq;
  // With 10000 distinct keys, a lowest of 0 and a highest of 9999 leave no room for a gap or a
  // foreign number.
  EXPECT_EQ(arrivals.begin()->first, 0);
  EXPECT_EQ(arrivals.rbegin()->first, kCycles * 2 * kPerPhase - 1);
}

TEST_F(AnalyticsOverLoopback, AJournalOverTheServicesSizeLimitArrivesWholeInParts) {
  // What an earlier build could leave: one journal far over the service's 8 MiB limit.
  Engine::Files::CreateDirectories(folder.Journals());
  // The user id "-1" marks an anonymous journal, which a manager without an account will send.
  EventBatchJournal big = EventBatchJournal::Create("-1");
  big.Batch.Dimensions.AppName = "org.example.vantor";
  constexpr int kEvents = 20000;
  // The padding alone comes to 20000 * 400 = 8000000 bytes, just under 8 MiB (8388608). The names,
  // numbers and JSON syntax around it carry the text over the limit.
  const std::string padding(400, 'p');
  for (int i = 0; i < kEvents; ++i) {
    ClientEvent event("game", "tick");
    event.Attributes = {{"seq", std::to_string(i), ClientEvent::Attribute::ValueTypeEnum::BIGINT}, {"pad", padding}};
    big.Batch.OrderedEvents.push_back(std::move(event));
  }
  std::string text = big.ToJson();
  // Guards the premise: if the JSON form became more compact, the journal might fit in one request
  // and the test would no longer cover splitting.
  ASSERT_GT(text.size(), 8u * 1024 * 1024);
  Engine::Files::WriteAllText(folder.Journals() / big.FileName(), text);

  // The journal must be on disk before this call, since no SendEvents follows: the pass that
  // MakeManager waits for does the sending.
  auto manager = MakeManager();
  EXPECT_TRUE(folder.JournalFiles().empty()) << services.ServerLog();
  auto stored = services.Events();
  ASSERT_EQ(stored.size(), size_t(kEvents));
  // Event i must sit at position i, so neither the parts nor the events within them may change
  // places. ASSERT stops at the first mismatch instead of reporting thousands.
  for (int i = 0; i < kEvents; ++i) ASSERT_EQ(AttributeValue(stored[i], "seq"), std::to_string(i)) << "in order";
}

TEST_F(AnalyticsOverLoopback, AJournalSentAgainAfterALostAnswerIsStoredOnce) {
  TessaryUserEventService client(services.UserEventUrl());
  ClientEventBatch batch;
  batch.Dimensions.AppName = "org.example.vantor";
  batch.OrderedEvents.emplace_back("game", "once");
  const std::string journal = Engine::Guid::NewGuid().ToString();
  // Both attempts carry the same journal id, as a retry after a lost answer would. The second must
  // also report success, or a sender would keep retrying a journal that is already stored.
  for (int attempt = 0; attempt < 2; ++attempt) EXPECT_TRUE(runtime.RunUntilComplete(client.SendJournal(batch, journal)).Success);
  // The same batch under a new id counts as new, which shows that repeats are recognized by
  // journal id and not by content. Hence two stored events: one from the two attempts and one from
  // here.
  EXPECT_TRUE(runtime.RunUntilComplete(client.SendJournal(batch, Engine::Guid::NewGuid().ToString())).Success);
  EXPECT_EQ(services.Events().size(), 2u) << services.ServerLog();
}

TEST_F(AnalyticsOverLoopback, JournalsOfAnotherAccountAreLeftAlone) {
  int ada = services.AddUser("ada", "first-password");
  int ben = services.AddUser("ben", "second-password");
  auto account = std::make_shared<AnalyticsTest::TestAccount>(runtime, services.DrupalUrl(), "ada", "first-password");
  // What earlier sessions left on this computer: one of ben's journals and an anonymous one.
  Engine::Files::CreateDirectories(folder.Journals());
  // Keyed by the owner's user id, with the event name as the value, so each stored event can be
  // traced to its journal.
  std::map<std::string, std::string> leftBehind = {{std::to_string(ben), "bens"}, {"-1", "anonymous"}};
  for (const auto& [userId, name] : leftBehind) {
    EventBatchJournal journal = EventBatchJournal::Create(userId);
    journal.Batch.Dimensions.AppName = "org.example.vantor";
    journal.Batch.UnorderedEvents.emplace_back("game", name);
    Engine::Files::WriteAllText(folder.Journals() / journal.FileName(), journal.ToJson());
  }

  auto manager = MakeManager(account);
  manager->PushEvent("adas", "game", false, std::vector<EventAttribute>{});
  EXPECT_TRUE(runtime.RunUntilComplete(manager->SendEvents()).Success);
  auto stored = services.Events();
  // Only ada's event may arrive, even though passes ran both at construction and here with the
  // other two journals on disk.
  ASSERT_EQ(stored.size(), 1u) << services.ServerLog();
  EXPECT_EQ(stored[0].eventName, "adas");
  EXPECT_EQ(stored[0].userId, ada);
  EXPECT_EQ(folder.JournalFiles().size(), 2u);

  account->Logout();  // anonymous again: now the anonymous journal goes, ben's still waits for ben
  EXPECT_TRUE(runtime.RunUntilComplete(manager->SendEvents()).Success);
  // The list is cumulative: ada's event is still at index 0, so the newly sent one is at index 1.
  stored = services.Events();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].eventName, "anonymous");
  EXPECT_EQ(stored[1].userId, std::nullopt);
  ASSERT_EQ(folder.JournalFiles().size(), 1u);
  // The owner is read from the remaining file's content, which proves that the journal left is
  // ben's and is still readable.
  EXPECT_EQ(EventBatchJournal::FromJson(*Engine::Files::ReadAllText(folder.JournalFiles()[0])).userId, std::to_string(ben));
}
