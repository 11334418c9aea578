/*
 * Tests tasks as coroutines, as ready-made values and as results supplied through a TaskSource.
 * Completing a source does not resume its waiters on the spot; they go on when the runtime next
 * polls them in a frame. Failures are stored in the task and rethrown to whoever reads or awaits
 * it, whether that is a test, another task or a routine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/runtime.h"
#include "engine/task.h"

namespace {

Engine::Task<int> Double(Engine::Task<int> input) {
  int v = co_await input;
  co_return v * 2;
}

Engine::Task<std::string> Chain(Engine::TaskSource<int>& source) {
  co_await Engine::Seconds(1);
  int doubled = co_await Double(source.GetTask());
  co_return "got " + std::to_string(doubled);
}

TEST(Tasks, CoroutineTaskCompletesOnTheMainThreadWhenPolled) {
  Engine::Runtime runtime;
  Engine::TaskSource<int> source;
  auto task = Chain(source);
  // Two seconds get Chain past its one second wait, so from here it is held up only by the source.
  // The 21 set below is doubled to 42 on the way back through Double.
  runtime.RunFor(2);
  EXPECT_FALSE(task.IsCompleted());
  source.SetResult(21);
  EXPECT_FALSE(task.IsCompleted());  // goes on only when the frame loop polls it
  EXPECT_EQ(runtime.RunUntilComplete(task), "got 42");
}

Engine::Task<void> Fails() {
  co_await Engine::NextFrame();
  throw std::runtime_error("network down");
}

TEST(Tasks, ExceptionIsKeptAndRethrownToTheReader) {
  Engine::Runtime runtime;
  auto task = Fails();
  runtime.RunFrames(2);
  ASSERT_TRUE(task.IsFaulted());
  // The exception was thrown inside a frame and did not escape RunFrames; reading the result is
  // what raises it here.
  EXPECT_THROW(task.Result(), std::runtime_error);
}

TEST(Tasks, ReadyMadeTasksAndSources) {
  EXPECT_EQ(Engine::Task<int>::FromResult(7).Result(), 7);
  EXPECT_TRUE(Engine::Task<void>::Completed().IsCompleted());
  auto failed = Engine::Task<int>::FromException(std::make_exception_ptr(std::logic_error("x")));
  EXPECT_THROW(failed.Result(), std::logic_error);
  Engine::TaskSource<int> source;
  EXPECT_THROW(source.GetTask().Result(), std::logic_error);  // not yet completed
  EXPECT_TRUE(source.SetResult(1));
  EXPECT_FALSE(source.SetResult(2));  // the first result wins
  EXPECT_EQ(source.GetTask().Result(), 1);
}

struct Host : Engine::Component {};

// A failed task throws at the await, so out keeps its old value and the message goes to error.
Engine::Routine AwaitInRoutine(Engine::Task<int> task, int& out, std::string& error) {
  try {
    out = co_await task;
  } catch (const std::exception& e) {
    error = e.what();
  }
}

TEST(Tasks, RoutinesAwaitTasksAndTheirFailures) {
  Engine::Runtime runtime;
  auto* host = Engine::Object::Create("Host")->AddComponent<Host>();
  Engine::TaskSource<int> ok, bad;
  int value = 0, unused = 0;
  std::string error;
  host->StartRoutine(AwaitInRoutine(ok.GetTask(), value, error));
  host->StartRoutine(AwaitInRoutine(bad.GetTask(), unused, error));
  // Both routines are already suspended on unfinished tasks, and a frame passes before the results
  // arrive. The next Step delivers the value to one and the exception to the other.
  runtime.Step();
  ok.SetResult(5);
  bad.SetException(std::make_exception_ptr(std::runtime_error("refused")));
  runtime.Step();
  EXPECT_EQ(value, 5);
  EXPECT_EQ(error, "refused");
}

TEST(Tasks, UnfinishedTasksAreDroppedWhenTheRuntimeStops) {
  // The source and the task are declared outside the inner scope so that they outlive the runtime
  // and can be examined after it stops.
  Engine::TaskSource<int> never;
  Engine::Task<int> task;
  {
    Engine::Runtime runtime;
    task = Double(never.GetTask());
    runtime.Step();
    EXPECT_EQ(Engine::detail::TaskScheduler::Instance().WaitingCount(), 1u);
  }
  // Stopping the runtime empties the scheduler's waiting list. The task is left incomplete rather
  // than faulted or given a value.
  EXPECT_EQ(Engine::detail::TaskScheduler::Instance().WaitingCount(), 0u);
  EXPECT_FALSE(task.IsCompleted());
}

}  // namespace

namespace {

// The parameter and the lambda each hold a share of the value while the task waits.
Engine::Task<int> WaitOnShared(std::shared_ptr<int> value) {
  Engine::Until ready([value] { return *value > 0; });  // named: see the note on Until
  co_await ready;
  co_return *value;
}

TEST(Tasks, NamedConditionOwningAResourceIsSafe) {
  Engine::Runtime runtime;
  auto value = std::make_shared<int>(0);
  auto task = WaitOnShared(value);
  runtime.RunFrames(2);
  *value = 9;
  EXPECT_EQ(runtime.RunUntilComplete(task), 9);
  // Back to the test's own share: the copies held by the coroutine's parameter and its condition
  // have both been released.
  EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
