// Nested routines handed over through the runner (the browser build's default): long chains of
// routines that finish at once complete without deepening the stack, and nesting keeps its meaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/runtime.h"

namespace {

struct Host : Engine::Component {};

// The lowest and highest stack addresses seen by routines' frames.
struct StackSpread {
  // Starting low at the maximum and high at zero lets the first Mark set both ends. Bytes has no
  // meaning before that: the unsigned subtraction would wrap round to 1.
  std::uintptr_t low = UINTPTR_MAX, high = 0;
  // Kept out of line so that the local gets a stack address just below the calling routine body,
  // and volatile so that it really lives in memory. Inlined into a coroutine, it might not follow
  // the stack depth.
  [[gnu::noinline]] void Mark() {
    volatile char here = 0;
    auto at = reinterpret_cast<std::uintptr_t>(&here);
    low = std::min(low, at);
    high = std::max(high, at);
  }
  std::uintptr_t Bytes() const { return high - low; }
};

constexpr int kChain = 20000;
// Spread over 20000 levels this leaves about 3 bytes each, so even one small native frame per
// nested routine would break the limit.
constexpr std::uintptr_t kFlatStack = 64 * 1024;  // far below what kChain nested calls would take

class RoutineTrampoline : public ::testing::Test {
 protected:
  void SetUp() override { Engine::detail::RoutineRunner::SetTrampoline(true); }
  void TearDown() override { Engine::detail::RoutineRunner::SetTrampoline(wasOn); }
  // Read while the fixture is constructed, which comes before SetUp switches the mode on. TearDown
  // can therefore put back the earlier value of this static setting for the tests that follow.
  bool wasOn = Engine::detail::RoutineRunner::UsesTrampoline();
  Engine::Runtime runtime;
  Engine::Object* object = Engine::Object::Create("Host");
  Host* host = object->AddComponent<Host>();
  StackSpread stack;
  int finished = 0;
};

// Marks the stack on both sides of the await, so the way down and the way back are both measured.
// The count rises after the nested routine returns, so the innermost level counts first.
Engine::Routine Deep(int depth, StackSpread& stack, int& finished) {
  stack.Mark();
  if (depth > 1) co_await Deep(depth - 1, stack, finished);
  stack.Mark();
  ++finished;
}

// The co_return makes this a coroutine although it has no wait of its own.
Engine::Routine Instant(StackSpread& stack, int& finished) {
  stack.Mark();
  ++finished;
  co_return;
}

Engine::Routine ManyInstant(StackSpread& stack, int& finished) {
  for (int i = 0; i < kChain; ++i) co_await Instant(stack, finished);
}

TEST_F(RoutineTrampoline, DeepChainOfInstantRoutinesCompletesOnAFlatStack) {
  // Nothing in the chain waits for a frame, so StartRoutine returns with the whole chain finished
  // and no Step is needed.
  auto handle = host->StartRoutine(Deep(kChain, stack, finished));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(finished, kChain);
  EXPECT_LT(stack.Bytes(), kFlatStack);
}

TEST_F(RoutineTrampoline, LoopOverInstantRoutinesCompletesOnAFlatStack) {
  auto handle = host->StartRoutine(ManyInstant(stack, finished));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(finished, kChain);
  EXPECT_LT(stack.Bytes(), kFlatStack);
}

// The wait before the throw means the exception is raised while a frame is being run, after
// StartRoutine has returned, and still has to find its way through Middle to Outer.
Engine::Routine FailsNextFrame(std::vector<std::string>& steps) {
  steps.push_back("inner waits");
  co_await Engine::NextFrame();
  throw std::runtime_error("inner failed");
}

Engine::Routine Middle(std::vector<std::string>& steps) {
  co_await FailsNextFrame(steps);
  steps.push_back("middle never");
}

Engine::Routine Outer(std::vector<std::string>& steps) {
  try {
    co_await Middle(steps);
  } catch (const std::exception& e) {
    steps.push_back(std::string("caught ") + e.what());
  }
  co_await Engine::NextFrame();
  steps.push_back("outer end");
}

TEST_F(RoutineTrampoline, NestedWaitsAndExceptionsKeepTheirOrder) {
  std::vector<std::string> steps;
  auto handle = host->StartRoutine(Outer(steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"inner waits"}));
  runtime.Step();
  // One Step resumes the innermost routine, carries its exception past Middle and runs the handler
  // in Outer up to the next wait.
  EXPECT_EQ(steps, (std::vector<std::string>{"inner waits", "caught inner failed"}));
  runtime.Step();
  EXPECT_EQ(steps.back(), "outer end");
  EXPECT_FALSE(handle.IsRunning());
}

Engine::Routine StopsAt(int at, Engine::RoutineHandle& self, int& finished) {
  if (++finished == at) self.Stop();
  co_return;
}

Engine::Routine StoppedInAChain(int at, Engine::RoutineHandle& self, int& finished, bool& passedWait) {
  // StartRoutine runs the body before it returns, so without this wait StopsAt could call Stop on
  // a handle that has not been assigned yet.
  co_await Engine::NextFrame();  // lets the test hold the handle first
  for (int i = 0; i < 10; ++i) co_await StopsAt(at, self, finished);
  co_await Engine::NextFrame();
  passedWait = true;
}

// A stop asked for inside a nested routine ends the routine at its next wait, with or without
// the trampoline: hand-overs are not waits.
TEST_F(RoutineTrampoline, StopInsideANestedRoutineEndsAtTheNextWaitInBothModes) {
  for (bool trampoline : {true, false}) {
    SCOPED_TRACE(trampoline ? "trampoline" : "symmetric transfer");
    Engine::detail::RoutineRunner::SetTrampoline(trampoline);
    Engine::RoutineHandle handle;
    int finished = 0;
    // Starts as true so that the false checked below can only have come from the OnDone callback.
    bool passedWait = false, completed = true;
    handle = host->StartRoutine(StoppedInAChain(5, handle, finished, passedWait));
    handle.OnDone([&](bool c) { completed = c; });
    runtime.Step();
    runtime.Step();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(completed);
    // The fifth StopsAt asks for the stop, yet the loop goes on to ten because none of its awaits
    // reaches a frame wait. The NextFrame after the loop is where the routine ends, so passedWait
    // stays false.
    EXPECT_EQ(finished, 10);
    EXPECT_FALSE(passedWait);
  }
}

}  // namespace
