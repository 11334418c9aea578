// Tasks: asynchronous results (remote calls, file work, scene loads) completed on the main thread.
//
// A function returning Task<T> may be a coroutine: it starts at once, runs until its first co_await
// and goes on when what it awaits is done; the frame loop checks its waits once per frame. Code that
// is not a coroutine polls IsCompleted() once per frame, or a routine co_awaits the task.
// A TaskSource<T> completes a task from outside (for example when an HTTP transfer ends).
#pragma once

#include "engine/coroutine.h"
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/wait.h"

namespace Engine {

template <typename T>
class Task;

namespace detail {

template <typename T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// The shared result of one task.
template <typename T>
struct TaskState {
  bool completed = false;
  std::optional<TaskValue<T>> value;
  std::exception_ptr error;
};

// Suspended task coroutines, resumed by the frame loop when their wait is over.
class TaskScheduler {
 public:
  static TaskScheduler& Instance();
  void Suspend(std::coroutine_handle<> handle, Waiter waiter) { waiting_.push_back({handle, std::move(waiter)}); }
  void RunPass(Waiter::Pass pass);  // resumes every task whose wait is over (once each per pass)
  void DestroyAll();                // drops every suspended task (at shutdown; they never complete)
  size_t WaitingCount() const { return waiting_.size(); }

 private:
  struct Entry {
    std::coroutine_handle<> handle;
    Waiter waiter;
  };
  std::vector<Entry> waiting_;
};

template <typename T>
Waiter WaiterFor(const std::shared_ptr<TaskState<T>>& state) {
  return {Waiter::Pass::Update, 0, [state] { return state->completed; }};
}

// Awaits a task from any coroutine whose promise turns a Waiter into a suspension.
template <typename T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;
  T Resume() {
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return std::move(*state->value);
  }
};

template <typename T, typename Derived>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  Task<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() {
    state->error = std::current_exception();
    state->completed = true;
  }

  // A wait on time or a condition.
  template <typename W>
    requires requires(const W& w) { MakeWaiter(w); }
  auto await_transform(const W& w) {
    struct Awaiter {
      Waiter waiter;
      bool await_ready() { return waiter.notBeforeFrame == 0 && waiter.ready && waiter.ready(); }
      void await_suspend(std::coroutine_handle<> h) {
        if (waiter.pass == Waiter::Pass::EndOfFrame) waiter.pass = Waiter::Pass::Update;  // tasks run in one pass
        TaskScheduler::Instance().Suspend(h, std::move(waiter));
      }
      void await_resume() {}
    };
    return Awaiter{MakeWaiter(w)};
  }
  // Another task.
  template <typename U>
  auto await_transform(Task<U> task);
};

template <typename T>
struct TaskPromise : TaskPromiseBase<T, TaskPromise<T>> {
  template <typename V>
  void return_value(V&& v) {
    this->state->value.emplace(std::forward<V>(v));
    this->state->completed = true;
  }
};
template <>
struct TaskPromise<void> : TaskPromiseBase<void, TaskPromise<void>> {
  void return_void() {
    state->value.emplace();
    state->completed = true;
  }
};

}  // namespace detail

// The eventual result of an asynchronous operation: a value of T (nothing for void), or an exception.
template <typename T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  Task() = default;  // an invalid task (Valid() is false)
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  static Task FromResult(detail::TaskValue<T> value = {}) requires(!std::is_void_v<T>);
  static Task Completed() requires std::is_void_v<T>;
  static Task FromException(std::exception_ptr error);

  bool Valid() const { return static_cast<bool>(state_); }
  bool IsCompleted() const { return state_ && state_->completed; }
  bool IsFaulted() const { return IsCompleted() && state_->error; }
  std::exception_ptr Exception() const { return state_ ? state_->error : nullptr; }
  // The value of a completed task; rethrows its exception; a task not yet completed is a logic error.
  decltype(auto) Result() const {
    if (!IsCompleted()) throw std::logic_error("Task result read before the task completed");
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return static_cast<T&>(*state_->value);
  }
  const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

// Completes a task from outside a coroutine. The first SetResult or SetException wins.
template <typename T>
class TaskSource {
 public:
  TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> GetTask() const { return Task<T>(state_); }
  template <typename... V>
  bool SetResult(V&&... v) {
    if (state_->completed) return false;
    state_->value.emplace(std::forward<V>(v)...);
    state_->completed = true;
    return true;
  }
  bool SetException(std::exception_ptr error) {
    if (state_->completed) return false;
    state_->error = std::move(error);
    state_->completed = true;
    return true;
  }
  bool IsSet() const { return state_->completed; }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

// ---- implementation ----

template <typename T>
Task<T> Task<T>::FromResult(detail::TaskValue<T> value) requires(!std::is_void_v<T>) {
  TaskSource<T> source;
  source.SetResult(std::move(value));
  return source.GetTask();
}
template <typename T>
Task<T> Task<T>::Completed() requires std::is_void_v<T> {
  TaskSource<T> source;
  source.SetResult();
  return source.GetTask();
}
template <typename T>
Task<T> Task<T>::FromException(std::exception_ptr error) {
  TaskSource<T> source;
  source.SetException(std::move(error));
  return source.GetTask();
}

namespace detail {
template <typename T, typename Derived>
Task<T> TaskPromiseBase<T, Derived>::get_return_object() {
  return Task<T>(state);
}

template <typename T, typename Derived>
template <typename U>
auto TaskPromiseBase<T, Derived>::await_transform(Task<U> task) {
  struct Awaiter {
    TaskAwaiter<U> inner;
    bool await_ready() { return inner.state->completed; }
    void await_suspend(std::coroutine_handle<> h) { TaskScheduler::Instance().Suspend(h, WaiterFor(inner.state)); }
    U await_resume() { return inner.Resume(); }
  };
  if (!task.Valid()) throw std::logic_error("Awaiting an invalid task");
  return Awaiter{TaskAwaiter<U>{task.State()}};
}
}  // namespace detail

}  // namespace Engine
