// Several vantor-services instances on one PostgreSQL database, as behind a load balancer: one
// winner per serial number, sessions valid everywhere, each journal stored once, and a database
// restart in the middle of a burst of saves.
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Starts one PostgreSQL server with three service instances on it and spreads requests over them,
// to show that they behave as one service. The tests hand a growing number, such as a client
// index, serial or journal, to Port, which wraps it round the instances. Users, sessions, saved
// states and journal ids made through one instance must therefore hold at the others, which share
// only the database. The servers are members of the fixture, so each test starts with a new set.
class InstancesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // After a skip here the test body does not run, so the empty instances_ is not used by Port.
    if (auto why = PostgresServer::Unavailable()) GTEST_SKIP() << *why;
    postgres_ = std::make_unique<PostgresServer>();
    for (int i = 0; i < 3; ++i)
      instances_.push_back(std::make_unique<ServiceHarness>(postgres_->Uri(), std::vector<std::string>{"--db-connections", "4"}));
  }
  // With three instances, index 4 goes to instance 1, because 4 % 3 is 1.
  int Port(size_t i) const { return instances_[i % instances_.size()]->Port(); }
  std::string Login(size_t instance, const std::string& name, const std::string& password) {
    Json body{{"__serializerVersion", 2}, {"username", name}, {"password", password}, {"sessid", nullptr}};
    Reply reply = Send(Port(instance), "POST", "/services/rest/service_user/login", body.dump());
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so cannot be
    // used in a function that returns a string.
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.Json()["sessid"].get<std::string>();
  }
  static std::multimap<std::string, std::string> Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
  }
  static std::string Upload(int uid, int64_t serial, const std::string& state) {
    return Json{{"userId", uid}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", serial},
                {"updated", nullptr}, {"state", state}}
        .dump();
  }
  // Declared before instances_ because members are destroyed in reverse order: the instances shut
  // down while their database is still running.
  std::unique_ptr<PostgresServer> postgres_;
  std::vector<std::unique_ptr<ServiceHarness>> instances_;
};

TEST_F(InstancesTest, ConcurrentSavesWithOneSerialHaveExactlyOneWinnerPerRound) {
  int uid = instances_[0]->AddUser("race", "pw");
  std::string token = Login(1, "race", "pw");
  // The round number is also the serial, so each round offers exactly one number above the one
  // stored by the round before.
  for (int round = 1; round <= 5; ++round) {
    std::atomic<int> won{0}, refused{0}, other{0};
    std::vector<std::thread> clients;
    // Clients 0 to 39 fall on the three instances as 14, 13 and 13, so the race runs between
    // instances as well as inside each.
    for (int i = 0; i < 40; ++i)
      clients.emplace_back([&, i] {
        int status = Send(Port(i), "POST", "/state/activityState", Upload(uid, round, "client " + std::to_string(i)),
                          Bearer(token)).status;
        (status == 200 ? won : status == 409 ? refused : other)++;
      });
    for (auto& client : clients) client.join();
    EXPECT_EQ(won, 1) << "round " << round;
    EXPECT_EQ(refused, 39) << "round " << round;
    EXPECT_EQ(other, 0) << "round " << round;
    // The winner of a round may have been served by any instance; the state is read through the
    // third.
    EXPECT_EQ(instances_[2]->State(uid, 30)->serialNumber, round);
  }
}

TEST_F(InstancesTest, ASessionMadeOnOneInstanceServesEveryOneUntilItIsRevoked) {
  int uid = instances_[0]->AddUser("roamer", "pw");
  std::string token = Login(0, "roamer", "pw");
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Send(Port(i), "POST", "/state/activityState", Upload(uid, static_cast<int64_t>(i) + 1, "{}"), Bearer(token)).status,
              200)
        << "instance " << i;
  instances_[1]->RevokeSessions("roamer");
  // Serial 10 is above the 3 saved by the loop before, so it would be accepted with a valid
  // session; the 401 can only come from the revocation.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Send(Port(i), "POST", "/state/activityState", Upload(uid, 10, "{}"), Bearer(token)).status, 401)
        << "instance " << i;
}

TEST_F(InstancesTest, EachJournalIsStoredOnceWhateverInstanceItReaches) {
  constexpr int kJournals = 200, kEventsEach = 50;
  auto batch = [](int journal) {
    Json events = Json::array();
    for (int e = 0; e < kEventsEach; ++e)
      events.push_back({{"clientTimestamp", "2026-12-24T10:00:00.000Z"}, {"eventCategory", "game"},
                        {"eventName", "e" + std::to_string(journal) + "-" + std::to_string(e)}});
    return Json{{"dimensions", {{"appName", "vantor"}, {"appVersion", "1"}, {"sessionId", "s"}}},
                {"orderedEvents", events}, {"unorderedEvents", Json::array()}}
        .dump();
  };
  std::vector<std::thread> senders;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t)
    senders.emplace_back([&, t] {
      // Thread t takes every eighth journal, thread 3 for example 3, 11, 19 and so on, so no
      // journal is sent by two threads and its two copies follow each other.
      for (int journal = t; journal < kJournals; journal += 8) {
        // Every journal reaches two instances, as when an answer was lost and the client sent it again.
        for (int copy = 0; copy < 2; ++copy) {
          // Adding copy moves the second send to the next instance: journal 5 goes to instance 2
          // and then, as 6 % 3, to instance 0.
          Reply reply = Send(Port(static_cast<size_t>(journal + copy)), "POST", "/events/clientUserEvents",
                             batch(journal), {{"Authorization", "Bearer anonymous"}, {"Idempotency-Key", "j" + std::to_string(journal)}});
          // The second copy must be answered 200 as well, although it adds nothing.
          if (reply.status != 200) ++failures;
        }
      }
    });
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(failures, 0);
  // 200 journals of 50 events make 10000; storing both copies would give 20000.
  EXPECT_EQ(instances_[0]->Events().size(), static_cast<size_t>(kJournals * kEventsEach));
}

TEST_F(InstancesTest, EveryAcknowledgedSaveSurvivesADatabaseRestartAndTheInstancesRecover) {
  int uid = instances_[0]->AddUser("steady", "pw");
  std::string token = Login(0, "steady", "pw");
  std::atomic<int64_t> lastAcknowledged{0};
  std::atomic<bool> stop{false};
  std::thread saver([&] {
    // After a failure the serial is lowered and the loop raises it again, so the same number is
    // retried. The next number is tried only once this one was acknowledged.
    for (int64_t serial = 1; !stop; ++serial) {
      if (Send(Port(static_cast<size_t>(serial)), "POST", "/state/activityState", Upload(uid, serial, "{}"), Bearer(token))
              .status == 200)
        lastAcknowledged = serial;
      else
        --serial;  // try the same serial again
      if (serial > 100000) break;
    }
  });
  while (lastAcknowledged < 20) std::this_thread::yield();
  postgres_->Stop();
  postgres_->Start();
  // Read after the restart, so the 20 further saves awaited below must have gone through the
  // restarted database.
  int64_t afterRestart = lastAcknowledged;
  // The time limit turns instances that do not recover into a failed expectation instead of an
  // endless wait.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (lastAcknowledged < afterRestart + 20 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  stop = true;
  // Joined before the comparison, because a save still under way could raise the stored serial
  // between the two reads.
  saver.join();
  EXPECT_GE(lastAcknowledged, afterRestart + 20) << "the instances did not save again after the restart";
  EXPECT_EQ(instances_[1]->State(uid, 30)->serialNumber, lastAcknowledged);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Send(Port(i), "GET", "/health").status, 200) << "instance " << i;
}

// After a restart of the database while the instances were idle, no pooled connection fails the
// request that uses it first.
TEST_F(InstancesTest, AfterADatabaseRestartNoPooledConnectionFailsARequest) {
  instances_[0]->SetPollResult(4, "favourite", "lincoln", 1);
  postgres_->Stop();
  postgres_->Start();
  for (int round = 0; round < 2; ++round) {
    std::vector<std::thread> clients;
    std::atomic<int> failed{0};
    for (int i = 0; i < 24; ++i)  // several at once, so every pooled connection of every instance is used
      clients.emplace_back([&, i] {
        if (Send(Port(static_cast<size_t>(i)), "GET", "/polls/pollResults/4").status != 200) ++failed;
      });
    for (auto& client : clients) client.join();
    EXPECT_EQ(failed, 0) << "round " << round;
  }
}

// While the database is away every request fails, and the log grows by a few lines a minute, not a
// line per request.
TEST_F(InstancesTest, RequestsFailingWithTheDatabaseAwayDoNotGrowTheLogWithoutBound) {
  auto lines = [&] {
    std::string log = instances_[0]->ServerLog();
    return std::count(log.begin(), log.end(), '\n');
  };
  postgres_->Stop();
  auto before = lines();
  for (int i = 0; i < 100; ++i) EXPECT_GE(Send(Port(0), "GET", "/polls/pollResults/4").status, 500) << i;
  EXPECT_LE(lines() - before, 30);
  postgres_->Start();
}

}  // namespace
}  // namespace Vantor::Testing
