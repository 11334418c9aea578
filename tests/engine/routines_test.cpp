/*
 * Exercises routines started on a component and driven by stepping a Runtime through virtual time.
 * Each test starts a small coroutine that records its progress in a list, a counter or a flag,
 * then advances frames and compares the record. StartRoutine runs the body up to its first wait
 * before returning, so some checks come before any frame has run. Between them the tests cover
 * timed, frame and condition waits, nesting and exceptions, and the ways a routine can be ended
 * from outside or by itself.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/runtime.h"

namespace {

struct Host : Engine::Component {};

class Routines : public ::testing::Test {
 protected:
  Engine::Runtime runtime;
  Engine::Object* object = Engine::Object::Create("Host");
  Host* host = object->AddComponent<Host>();
  std::vector<std::string> steps;
};

Engine::Routine WaitSeconds(std::vector<std::string>& steps, double seconds) {
  steps.push_back("begin");
  co_await Engine::Seconds(seconds);
  // Time is logged in tenths of a second, rounded to the nearest: 119.96 gives 1199.6 + 0.5, cut
  // to 1200. This keeps the expected text free of small frame-step differences.
  steps.push_back("after " + std::to_string(static_cast<int>(Engine::Time::time * 10 + 0.5)));
}

TEST_F(Routines, RunsAtOnceUntilFirstWait) {
  host->StartRoutine(WaitSeconds(steps, 1));
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, LongWaitsPassInVirtualTime) {
  auto handle = host->StartRoutine(WaitSeconds(steps, 120));
  runtime.RunFor(119.9);
  EXPECT_TRUE(handle.IsRunning());
  // Brings the total to 120.1 seconds, just past the 120 second wait.
  runtime.RunFor(0.2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(steps.back(), "after 1200");
}

TEST_F(Routines, TimeScaleSlowsScaledWaits) {
  Engine::Time::timeScale = 0.5;
  auto handle = host->StartRoutine(WaitSeconds(steps, 1));
  // At half speed 1.5 seconds of running count as 0.75 scaled seconds, short of the 1 second wait.
  // The further 0.6 brings the scaled total to 1.05.
  runtime.RunFor(1.5);
  EXPECT_TRUE(handle.IsRunning());
  runtime.RunFor(0.6);
  EXPECT_FALSE(handle.IsRunning());
}

Engine::Routine FrameSteps(std::vector<std::string>& steps, bool& flag) {
  steps.push_back("frame " + std::to_string(Engine::Time::frameCount));
  co_await Engine::NextFrame();
  steps.push_back("next " + std::to_string(Engine::Time::frameCount));
  co_await Engine::EndOfFrame();
  steps.push_back("end " + std::to_string(Engine::Time::frameCount));
  // The flag is captured by reference, so each check of the condition sees the value the test sets
  // later.
  co_await Engine::Until([&] { return flag; });
  steps.push_back("until " + std::to_string(Engine::Time::frameCount));
}

TEST_F(Routines, FrameWaitsAndConditions) {
  bool flag = false;
  host->StartRoutine(FrameSteps(steps, flag));
  runtime.RunFrames(3);
  flag = true;
  runtime.Step();
  // EndOfFrame resumes within the same frame, hence two entries for frame 1. The flag is still
  // false through frame 3, so the condition first holds in frame 4.
  EXPECT_EQ(steps, (std::vector<std::string>{"frame 0", "next 1", "end 1", "until 4"}));
}

Engine::Routine Inner(std::vector<std::string>& steps, bool fail) {
  steps.push_back("inner begin");
  co_await Engine::Seconds(0.5);
  if (fail) throw std::runtime_error("inner failed");
  steps.push_back("inner end");
}

Engine::Routine Outer(std::vector<std::string>& steps, bool fail) {
  steps.push_back("outer begin");
  try {
    // An exception from Inner surfaces at this await, half a second after the start, and the
    // handler lets Outer go on to its last step.
    co_await Inner(steps, fail);
  } catch (const std::exception& e) {
    steps.push_back(std::string("caught ") + e.what());
  }
  steps.push_back("outer end");
}

TEST_F(Routines, NestedRoutineRunsInsideAndReturns) {
  auto handle = host->StartRoutine(Outer(steps, false));
  EXPECT_EQ(steps, (std::vector<std::string>{"outer begin", "inner begin"}));
  runtime.RunFor(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, ExceptionOfNestedRoutineReachesTheAwaitingOne) {
  host->StartRoutine(Outer(steps, true));
  runtime.RunFor(1);
  EXPECT_EQ(steps.back(), "outer end");
  // Index 2 follows "outer begin" and "inner begin", which shows that "inner end" was skipped.
  EXPECT_EQ(steps[2], "caught inner failed");
}

Engine::Routine Throws() {
  co_await Engine::NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(Routines, UncaughtExceptionIsLoggedAndEndsTheRoutine) {
  Engine::LogCapture log;
  auto handle = host->StartRoutine(Throws());
  bool completed = true;
  handle.OnDone([&](bool c) { completed = c; });
  runtime.Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "boom"));
}

// Lives as a local in a coroutine frame, so its destructor reports when that frame is destroyed.
// The bool it points to must outlive the routine.
struct Probe {
  bool* destroyed;
  ~Probe() { *destroyed = true; }
};

// Ticks once on starting and once for each frame after that. The loop has no exit, so the routine
// ends only when it is stopped from outside.
Engine::Routine Forever(bool& destroyed, int& ticks) {
  Probe probe{&destroyed};
  while (true) {
    ++ticks;
    co_await Engine::NextFrame();
  }
}

TEST_F(Routines, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
  bool destroyed1 = false, destroyed2 = false;
  int ticks1 = 0, ticks2 = 0;
  auto h1 = host->StartRoutine(Forever(destroyed1, ticks1));
  runtime.RunFrames(2);
  object->SetActive(false);
  EXPECT_FALSE(h1.IsRunning());
  EXPECT_TRUE(destroyed1);  // its frame was unwound
  runtime.RunFrames(2);
  // One tick at the start and two from the first two frames. The two frames run after deactivation
  // add nothing.
  EXPECT_EQ(ticks1, 3);

  object->SetActive(true);
  auto h2 = host->StartRoutine(Forever(destroyed2, ticks2));
  Engine::Object::Destroy(object);
  // Checked without a Step in between: destroying the object ends the routine and unwinds its
  // frame during the call.
  EXPECT_FALSE(h2.IsRunning());
  EXPECT_TRUE(destroyed2);
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutinesRunning) {
  bool destroyed = false;
  int ticks = 0;
  auto handle = host->StartRoutine(Forever(destroyed, ticks));
  host->SetEnabled(false);
  runtime.RunFrames(2);
  EXPECT_TRUE(handle.IsRunning());
  // The start and two frames make three ticks, so disabling the component, unlike deactivating its
  // object, does not pause the routine either.
  EXPECT_EQ(ticks, 3);
  handle.Stop();  // before the locals it writes to go away
}

TEST_F(Routines, HandleStopsAndReplaces) {
  bool d1 = false, d2 = false;
  int t1 = 0, t2 = 0;
  auto handle = host->StartRoutine(Forever(d1, t1));
  bool completed = true;
  handle.OnDone([&](bool c) { completed = c; });
  // Ends the first routine, whose OnDone callback receives false, and starts the second at once
  // under the same handle. The second has ticked once by the time this returns, which makes two
  // after the Step.
  handle.Replace(*host, Forever(d2, t2));
  EXPECT_TRUE(d1);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(handle.IsRunning());
  runtime.Step();
  EXPECT_EQ(t2, 2);
  handle.Stop();
  EXPECT_TRUE(d2);
}

Engine::Routine StopsItself(Engine::RoutineHandle& self, std::vector<std::string>& steps) {
  steps.push_back("a");
  co_await Engine::NextFrame();
  // The handle is a reference to the test's variable, which is assigned when StartRoutine returns.
  // Using it after the first wait ensures that it already refers to this routine.
  self.Stop();
  steps.push_back("b");  // runs on to its next wait, then ends
  co_await Engine::NextFrame();
  steps.push_back("never");
}

TEST_F(Routines, RoutineStoppingItselfEndsAtItsNextWait) {
  Engine::RoutineHandle handle;
  handle = host->StartRoutine(StopsItself(handle, steps));
  runtime.RunFrames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, CannotStartOnInactiveObject) {
  Engine::LogCapture log;
  object->SetActive(false);
  auto handle = host->StartRoutine(WaitSeconds(steps, 1));
  EXPECT_FALSE(handle.IsRunning());
  // WaitSeconds records "begin" as its first action, so an empty list proves the body was not
  // entered at all.
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "inactive"));
}

}  // namespace
