// A save killed at a random point leaves the user's files holding either the old or the new save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>

#include "saving/manager/save_manager.h"
#include "services/services_test_support.h"

using namespace Tessary;

namespace {

// A state text that names its serial number, padded so that a write takes a while.
std::string StateFor(int serial) {
  return "{\"serial\":" + std::to_string(serial) + ",\"padding\":\"" + std::string(32 * 1024, 'a' + serial % 26) +
         "\"}";
}

// Burns roughly that many loop iterations: a random point in time without sleeping.
void Spin(uint64_t iterations) {
  for (uint64_t i = 0; i < iterations; ++i) asm volatile("" ::: "memory");
}

TEST(ServicesSaveCrash, KilledSavesLeaveTheOldOrTheNewState) {
  ServicesTest::TempDataFolder folder;
  auto auth = std::make_shared<ServicesTest::FakeAuthService>();
  auth->userId = "7";
  SaveManager manager(auth, std::make_shared<ServicesTest::FakeStateService>(),
                      std::make_shared<ServicesTest::TestSaveState>());
  manager.WriteToDisk(StateFor(0), 0);

  // How many spin iterations one whole save takes, so kills land before, inside and after it.
  auto start = std::chrono::steady_clock::now();
  manager.WriteToDisk(StateFor(0), 0);
  double writeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  start = std::chrono::steady_clock::now();
  Spin(1'000'000);
  double spinSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 1e6;
  uint64_t writeIterations = static_cast<uint64_t>(writeSeconds / spinSeconds) + 1;

  std::mt19937_64 random(20260101);
  int keptOld = 0, gotNew = 0, finishedLater = 0;
  for (int round = 0; round < 200; ++round) {
    RawSaveState before = manager.LoadFromDisk();
    int next = before.SerialNumber + 1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      manager.WriteToDisk(StateFor(next), next);
      _exit(0);
    }
    Spin(std::uniform_int_distribution<uint64_t>(0, writeIterations * 3 / 2)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    if (Engine::Files::Exists(manager.GetUserFolderPath() / "meta.json.new")) ++finishedLater;
    RawSaveState after = manager.LoadFromDisk();
    bool isOld = after.SerialNumber == before.SerialNumber && after.State == before.State;
    bool isNew = after.SerialNumber == next && after.State == StateFor(next);
    ASSERT_TRUE(isOld || isNew) << "round " << round << ": serial " << after.SerialNumber << ", text of "
                                << after.State.substr(0, 16);
    (isNew ? gotNew : keptOld)++;
  }
  std::cout << "[ kills ] old state kept: " << keptOld << ", new state complete: " << gotNew
            << " (of which finished by the next read: " << finishedLater << ")" << std::endl;
  // Nothing but the two files is left behind.
  EXPECT_EQ(Engine::Files::ListFiles(manager.GetUserFolderPath()).size(), 2u);
}

}  // namespace
