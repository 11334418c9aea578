// A game killed at a random moment loses no event of a frame that had ended, and leaves no torn journal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <random>

#include "analytics/analytics_manager.h"
#include "analytics_test_support.h"
#include "engine/runtime.h"

using namespace Tessary;

namespace {

// Pushes a few events per frame forever, reporting after every frame how many it pushed so far.
[[noreturn]] void PlayUntilKilled(int reportFd) {
  Engine::Runtime runtime;
  auto service = std::make_shared<AnalyticsTest::ScriptedEventService>();
  service->judge = [](const ClientEventBatch&) { return SendEventsResult{false, 0, std::string("offline")}; };
  auto info = std::make_shared<DeviceInfoProvider>(std::make_shared<AnalyticsTest::FakeBrowser>(),
                                                   std::make_shared<AnalyticsTest::FixedPlatform>(Engine::RuntimePlatform::Linux));
  AnalyticsManager manager(service, info, "org.example.vantor");
  int64_t pushed = 0;
  for (int frame = 0;; ++frame) {
    for (int k = 0; k < 1 + frame % 4; ++k)
      manager.PushEvent("tick", "game", k % 2 == 0, {EventAttribute::Create("seq", static_cast<int32_t>(pushed++))});
    if (frame % 150 == 149) manager.SendEvents();  // passes close journals now and then
    runtime.Step();
    if (::write(reportFd, &pushed, sizeof pushed) != sizeof pushed) _exit(2);
  }
}

int64_t EventsOnDisk(const AnalyticsTest::TempDataFolder& folder, int round) {
  int64_t events = 0;
  for (const auto& file : folder.JournalFiles()) {
    std::string text = Engine::Files::ReadAllText(file).value_or("");
    try {
      events += static_cast<int64_t>(EventBatchJournal::FromJson(text).Batch.EventCount());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << round << ": torn journal " << file.filename() << ": " << e.what();
    }
  }
  return events;
}

TEST(JournalKill, NoEventOfAnEndedFrameIsLost) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 25; ++round) {
    AnalyticsTest::TempDataFolder folder;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      PlayUntilKilled(pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // Let it play a random number of frames, then kill it wherever it is.
    const int frames = std::uniform_int_distribution<int>(1, 400)(random);
    int64_t reported = 0;
    for (int i = 0; i < frames; ++i)
      if (::read(pipeFds[0], &reported, sizeof reported) != sizeof reported) break;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    int64_t last = reported;
    while (::read(pipeFds[0], &last, sizeof last) == sizeof last) reported = last;  // frames ended before the kill
    ::close(pipeFds[0]);

    const int64_t onDisk = EventsOnDisk(folder, round);
    EXPECT_GE(onDisk, reported) << "round " << round << ": events of ended frames were lost";
    EXPECT_LE(onDisk, reported + 4) << "round " << round << ": more events than were pushed";
  }
}

}  // namespace
