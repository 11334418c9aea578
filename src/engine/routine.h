// Routines: multi-step work written as C++20 coroutines and advanced by the frame loop.
//
//   Engine::Routine Door::OpenCR() {
//     animator->SetTrigger("Open");
//     co_await Engine::Seconds(0.5);        // also NextFrame(), EndOfFrame(), Until(pred),
//     co_await FadeCR();                    // another routine (runs at once, nested),
//     auto result = co_await saveTask;      // or a Task<T>
//   }
//   handle = component->StartRoutine(OpenCR());
//
// A routine runs on a component: it starts at once and stops when that component's object is
// deactivated or destroyed, or when its handle is stopped. An exception that leaves a routine is
// logged and ends it; one that leaves a nested routine reaches the routine that awaited it.
#pragma once

#include "engine/coroutine.h"
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/task.h"
#include "engine/wait.h"

namespace Engine {

class Component;
class Routine;

namespace detail {
struct RoutineState;

// What a hand-over between nested routines returns from await_suspend: the frame to run next
// (symmetric transfer) where the compiler makes that a tail call; nothing in the browser build,
// where the runner always hands over, so no symmetric transfer is compiled at all.
#ifdef __EMSCRIPTEN__
#define VANTOR_ROUTINE_RUNNER_HANDS_OVER 1
using HandOverResult = void;
#else
using HandOverResult = std::coroutine_handle<>;
#endif

struct RoutinePromise {
  RoutineState* state = nullptr;          // the running routine this frame belongs to
  std::coroutine_handle<> parent;         // the routine that awaits this one, if nested
  std::exception_ptr error;

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  // Hands control back to the awaiting routine when a nested one ends.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    HandOverResult await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  template <typename W>
    requires requires(const W& w) { MakeWaiter(w); }
  auto await_transform(const W& w);
  template <typename U>
  auto await_transform(Task<U> task);
  Routine&& await_transform(Routine&& nested);
};

// One started routine: its outermost frame, the frame now suspended, and what that frame waits for.
struct RoutineState {
  std::coroutine_handle<RoutinePromise> root;
  std::coroutine_handle<RoutinePromise> leaf;
  Waiter waiter;
  Component* owner = nullptr;
  bool done = false;         // finished or stopped
  bool running = false;      // inside a resume right now
  bool stopRequested = false;
  bool resumeLeafNow = false;  // the runner resumes leaf again at once (the trampoline's hand-over)
  std::vector<std::function<void(bool completed)>> onDone;
  void Suspend(Waiter w) { waiter = std::move(w); }
};
}  // namespace detail

// A routine not yet started: a coroutine frame waiting for StartRoutine (or for a co_await).
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it at once, nested in the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  detail::HandOverResult await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, nullptr); }

 private:
  std::coroutine_handle<promise_type> handle_;
};

// A started routine, seen from outside: whether it still runs, and a way to stop or replace it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  bool IsRunning() const;
  void Stop();  // stops it at its current wait (at once if it is waiting)
  // Stops the routine this handle holds (if any) and starts routine on owner in its place.
  void Replace(Component& owner, Routine routine);
  // Called once when it ends: true if it ran to its end, false if it was stopped or failed.
  void OnDone(std::function<void(bool completed)> callback);
  explicit operator bool() const { return IsRunning(); }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

namespace detail {
// Every started routine; the frame loop resumes those whose wait is over.
//
// Entering a nested routine and returning from it hand control over by symmetric transfer, which
// needs real tail calls to keep the stack flat. Where the compiler emits none (the browser build),
// the runner hands over instead (a trampoline): the frame suspends, and the runner's loop resumes
// the next one, so a long chain of nested routines that finish at once never deepens the stack.
class RoutineRunner {
 public:
  static RoutineRunner& Instance();
  // Whether hand-overs go through the runner; on by default only where tail calls are missing.
  // The browser build always hands over through the runner (turning it off there does nothing).
  static bool UsesTrampoline() { return trampoline_; }
  static void SetTrampoline(bool on) {
#ifndef VANTOR_ROUTINE_RUNNER_HANDS_OVER
    trampoline_ = on;
#else
    (void)on;
#endif
  }
  // Which frame runs next when a nested routine is entered or ends (the trampoline's step).
  static std::coroutine_handle<> HandOver(RoutineState& state, std::coroutine_handle<RoutinePromise> next);
  std::weak_ptr<RoutineState> Start(Component* owner, Routine routine);
  void RunPass(Waiter::Pass pass);
  void StopAllOf(const Component* owner);
  void Stop(RoutineState& state);
  void StopAll();
  size_t Count() const { return routines_.size(); }

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state, bool completed);
  void Prune();
  std::vector<std::shared_ptr<RoutineState>> routines_;
#ifdef __EMSCRIPTEN__
  static inline bool trampoline_ = true;
#else
  static inline bool trampoline_ = false;
#endif
};

template <typename W>
  requires requires(const W& w) { MakeWaiter(w); }
auto RoutinePromise::await_transform(const W& w) {
  struct Awaiter {
    Waiter waiter;
    RoutineState* state;
    bool await_ready() { return waiter.notBeforeFrame == 0 && waiter.ready && waiter.ready(); }
    void await_suspend(std::coroutine_handle<>) { state->Suspend(std::move(waiter)); }
    void await_resume() {}
  };
  return Awaiter{MakeWaiter(w), state};
}

template <typename U>
auto RoutinePromise::await_transform(Task<U> task) {
  struct Awaiter {
    TaskAwaiter<U> inner;
    RoutineState* state;
    bool await_ready() { return inner.state->completed; }
    void await_suspend(std::coroutine_handle<>) { state->Suspend(WaiterFor(inner.state)); }
    U await_resume() { return inner.Resume(); }
  };
  if (!task.Valid()) throw std::logic_error("Awaiting an invalid task");
  return Awaiter{TaskAwaiter<U>{task.State()}, state};
}
}  // namespace detail

}  // namespace Engine
