// The store's rules that depend on time, on a clock the test sets: login expiry, revocation and the
// throttling of failed logins; and the partner sessions' pages and cap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "database.h"
#include "service_harness/service_harness.h"
#include "store.h"
#include "temp_data_folder.h"

namespace Vantor::Testing {
namespace {

using namespace VantorServices;

// The store on a SQLite file, or on a private PostgreSQL server when VANTOR_TEST_STORAGE asks for it.
std::string StoreLocation(const TestSupport::TempDataFolder& folder, std::unique_ptr<PostgresServer>& postgres) {
  const char* storage = std::getenv("VANTOR_TEST_STORAGE");
  if (!storage || std::string(storage) != "postgresql" || PostgresServer::Unavailable())
    return (folder.Path() / "store.db").string();
  postgres = std::make_unique<PostgresServer>();
  return postgres->Uri();
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : database_(StoreLocation(folder_, postgres_)) {}
  void SetUp() override {
    if (auto why = ServiceHarness::StorageUnavailable()) GTEST_SKIP() << *why;
  }
  Store MakeStore(SessionPolicy sessions = {}, LoginThrottle throttle = {}) {
    return Store(database_, sessions, throttle, [this] { return now_; });
  }
  TestSupport::TempDataFolder folder_;
  std::unique_ptr<PostgresServer> postgres_;
  Database database_;
  double now_ = 1'800'000'000;
};

TEST_F(StoreTest, SessionsEndWhenIdleOrTooOldAndCanBeRevoked) {
  Store store = MakeStore({/*idle*/ 100, /*absolute*/ 1000});
  int64_t uid = store.AddUser("ada", "hash");
  store.AddSession("idle", uid);
  store.AddSession("busy", uid);
  for (int step = 0; step < 9; ++step) {  // "busy" is used every 90 s, "idle" never again
    now_ += 90;
    EXPECT_TRUE(store.SessionUser("busy")) << step;
  }
  EXPECT_FALSE(store.SessionUser("idle"));
  EXPECT_FALSE(store.SessionUser("idle"));  // removed, not only refused
  now_ += 200;                              // idle for 200 s: ended as well
  EXPECT_FALSE(store.SessionUser("busy"));

  store.AddSession("old", uid);
  for (int step = 0; step < 11; ++step) {  // used often, but 1,000 s after it was made it ends
    now_ += 95;
    if (step < 10) {
      EXPECT_TRUE(store.SessionUser("old")) << step;
    }
  }
  EXPECT_FALSE(store.SessionUser("old"));

  store.AddSession("a", uid);
  store.AddSession("b", uid);
  EXPECT_EQ(store.RevokeSessions(uid), 2);
  EXPECT_FALSE(store.SessionUser("a"));
  EXPECT_FALSE(store.SessionUser("b"));
}

TEST_F(StoreTest, FailedLoginsWaitLongerEachTimeForTheNameAndTheAddress) {
  Store store = MakeStore({}, {/*per name*/ 3, /*per address*/ 3, /*base*/ 2, /*max*/ 10, /*forget*/ 3600});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(store.LoginWait("Ada", "10.0.0.1"), 0) << i;
    store.RecordLoginFailure("Ada", "10.0.0.1");
  }
  EXPECT_EQ(store.LoginWait("ada", "10.9.9.9"), 0);  // three free failures
  struct Step {
    double wait;
  } steps[] = {{2}, {4}, {8}, {10}, {10}};  // doubling, at most the maximum
  for (const auto& step : steps) {
    store.RecordLoginFailure("ada", "10.0.0.1");
    EXPECT_DOUBLE_EQ(store.LoginWait("ADA", "10.9.9.9"), step.wait);  // the name, whatever its case
    EXPECT_DOUBLE_EQ(store.LoginWait("bob", "10.0.0.1"), step.wait);  // and the address
    now_ += step.wait;
  }
  EXPECT_EQ(store.LoginWait("ada", "10.0.0.1"), 0);
  store.RecordLoginSuccess("ada", "10.0.0.1");
  store.RecordLoginFailure("ada", "10.0.0.1");
  EXPECT_EQ(store.LoginWait("ada", "10.0.0.1"), 0);  // counting starts again after a success

  for (int i = 0; i < 4; ++i) store.RecordLoginFailure("eve", "10.0.0.2");
  EXPECT_GT(store.LoginWait("eve", "10.0.0.3"), 0);
  EXPECT_GT(store.LoginWait("eve", "10.0.0.2"), 0);
  now_ += 7200;  // failures an hour old are forgotten
  store.RecordLoginFailure("eve", "10.0.0.2");
  EXPECT_EQ(store.LoginWait("eve", "10.0.0.2"), 0);
}

TEST_F(StoreTest, AnAddressMayFailMoreOftenThanOneName) {
  Store store = MakeStore({}, {/*per name*/ 2, /*per address*/ 6, /*base*/ 1, /*max*/ 60, /*forget*/ 3600});
  for (const char* name : {"a", "b", "c"})
    for (int i = 0; i < 2; ++i) store.RecordLoginFailure(name, "10.0.0.5");
  EXPECT_EQ(store.LoginWait("d", "10.0.0.5"), 0);  // six failures of three players: the address may go on
  store.RecordLoginFailure("a", "10.0.0.5");
  EXPECT_GT(store.LoginWait("a", "10.0.0.6"), 0);  // the third of one name waits
  EXPECT_GT(store.LoginWait("d", "10.0.0.5"), 0);  // and so does the address after its seventh
}

TEST_F(StoreTest, PartnerSessionsComeInPagesAndOnlyTheNewestAreKept) {
  Store store = MakeStore();
  auto player = store.AddPartnerPlayer("pat", "student", "u", "p");
  int64_t newest = 0;
  for (int i = 0; i < kPartnerSessionsKept + 5; ++i) newest = store.AddPartnerSession(player.id, 852, "e30=").id;
  auto first = store.PartnerSessions(player.id, 852);
  ASSERT_EQ(first.size(), static_cast<size_t>(kPartnerSessionsPerPage));
  EXPECT_EQ(first.front().id, newest);
  size_t total = 0;
  for (int offset = 0;; offset += kPartnerSessionsPageMax) {
    auto page = store.PartnerSessions(player.id, 852, kPartnerSessionsPageMax, offset);
    total += page.size();
    if (page.empty()) break;
  }
  EXPECT_EQ(total, static_cast<size_t>(kPartnerSessionsKept));
}

}  // namespace
}  // namespace Vantor::Testing
