// The store's rules that depend on time, on a clock the test sets: login expiry, revocation and the
// throttling of failed logins; and the partner sessions' pages and cap.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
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

TEST_F(StoreTest, FailedLoginsOfANameWaitLongerEachTime) {
  Store store = MakeStore({}, {/*per name*/ 3, /*per address*/ 3, /*base*/ 2, /*max*/ 10, /*forget*/ 3600});
  auto attempt = [&](const char* name) { return store.CountLoginAttempt(name, "10.0.0.1", true); };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(attempt("Ada"), 0) << i;  // three free failures
  for (double wait : {2, 4, 8, 10, 10}) {                           // doubling, at most the maximum
    EXPECT_EQ(attempt("ada"), 0);                                   // counted; the next ones wait
    EXPECT_DOUBLE_EQ(attempt("ADA"), wait) << wait;                 // the name, whatever its case
    EXPECT_DOUBLE_EQ(attempt("ada"), wait) << wait;                 // a refused attempt is not counted
    now_ += wait;
  }
  EXPECT_EQ(attempt("bob"), 0);  // another account from the same address is not held up
  store.RecordLoginSuccess("ada");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(attempt("ada"), 0) << i;  // counting starts again after a success
  EXPECT_GT(attempt("ada"), 0);
  now_ += 7200;  // failures an hour old are forgotten
  for (int i = 0; i < 4; ++i) EXPECT_EQ(attempt("ada"), 0) << i;
}

// A classroom behind one address: made-up names lock out the address for made-up names only.
TEST_F(StoreTest, AnAddressHoldsUpOnlyNamesThatAreNoAccount) {
  Store store = MakeStore({}, {/*per name*/ 2, /*per address*/ 6, /*base*/ 1, /*max*/ 60, /*forget*/ 3600});
  for (int i = 0; i < 7; ++i) EXPECT_EQ(store.CountLoginAttempt("made-up" + std::to_string(i), "10.0.0.5", false), 0) << i;
  EXPECT_GT(store.CountLoginAttempt("made-up-again", "10.0.0.5", false), 0);
  EXPECT_EQ(store.CountLoginAttempt("made-up-again", "10.0.0.6", false), 0);  // another address goes on
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store.CountLoginAttempt("kim", "10.0.0.5", true), 0) << i;  // a real account too
  EXPECT_GT(store.CountLoginAttempt("kim", "10.0.0.7", true), 0);  // until its own name was failed too often
  store.RecordLoginSuccess("kim");
  EXPECT_GT(store.CountLoginAttempt("made-up-again", "10.0.0.5", false), 0);  // a real login clears only its name
}

// While it lives, no file of this process can be written: the disk behaves as full.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, SIG_IGN);  // a refused write fails with EFBIG instead of ending the process
    rlimit none = saved_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

TEST_F(StoreTest, OnAFullDiskLoadsGoOnAndTheHealthCheckSaysItCannotWrite) {
  if (database_.Dialect() != SqlDialect::SQLite) GTEST_SKIP() << "the full disk is this process's, under a SQLite file";
  Store store = MakeStore();
  int64_t uid = store.AddUser("ada", "hash");
  store.AddSession("token", uid);
  ASSERT_TRUE(store.SaveState({uid, 30, 3, 1, "", "{}"}).first);
  EXPECT_EQ(database_.Health(), "ok");
  {
    FullDisk full;
    for (double later : {30, 90, 200}) {  // also once the session is due for renewal
      now_ += later;
      EXPECT_TRUE(store.SessionUser("token")) << later;
      EXPECT_EQ(store.LoadState(uid, 30)->serialNumber, 1) << later;
    }
    EXPECT_THROW(store.SaveState({uid, 30, 3, 2, "", "{}"}), DatabaseError);
    EXPECT_EQ(database_.Health().rfind("cannot write: ", 0), 0u) << database_.Health();
  }
  EXPECT_EQ(database_.Health(), "ok");
  EXPECT_TRUE(store.SaveState({uid, 30, 3, 2, "", "{}"}).first);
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
