/*
 * Runs coroutines that wait between passes. Start runs a routine to its first wait, and RunPass
 * later resumes those whose waiter is ready. Awaiting a nested routine makes it the leaf, the
 * frame that Resume continues, and its end makes the parent the leaf again. All frames of a chain
 * share one RoutineState, which Finish closes by destroying the root and calling the callbacks.
 */
#include "engine/routine.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"

namespace Engine {

namespace detail {

Routine RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

Routine&& RoutinePromise::await_transform(Routine&& nested) { return std::move(nested); }

HandOverResult RoutinePromise::FinalAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
  auto& promise = h.promise();
  // A root has no parent, so the no-op handle ends the chain and control returns to Resume.
  std::coroutine_handle<> next = std::noop_coroutine();
  if (promise.parent)
    next = RoutineRunner::HandOver(
        *promise.state, std::coroutine_handle<RoutinePromise>::from_address(promise.parent.address()));
#ifndef VANTOR_ROUTINE_RUNNER_HANDS_OVER
  return next;
#else
  (void)next;  // the runner resumes the parent
#endif
}

std::coroutine_handle<> RoutineRunner::HandOver(RoutineState& state,
                                                std::coroutine_handle<RoutinePromise> next) {
  state.leaf = next;
  // Without the trampoline the returned handle is resumed directly. With it, the no-op handle lets
  // resume() return and the flag makes the loop in Resume continue with the new leaf.
  if (!trampoline_) return next;
  state.resumeLeafNow = true;
  return std::noop_coroutine();
}

RoutineRunner& RoutineRunner::Instance() {
  static RoutineRunner runner;
  return runner;
}

// The routine may already be done on return. The list owns the state and the caller gets a weak
// pointer, empty if the routine had no frame.
std::weak_ptr<RoutineState> RoutineRunner::Start(Component* owner, Routine routine) {
  auto handle = routine.Release();
  if (!handle) return {};
  auto state = std::make_shared<RoutineState>();
  state->root = state->leaf = handle;
  state->owner = owner;
  handle.promise().state = state.get();
  routines_.push_back(state);
  Resume(state);
  return state;
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& state) {
  // Cleared before resuming, so a wait set during the run is not wiped.
  state->waiter = {};
  state->running = true;
  do {
    state->resumeLeafNow = false;
    state->leaf.resume();
  } while (state->resumeLeafNow);  // a stop still takes effect at the next wait, as without it
  state->running = false;
  if (state->root.done()) {
    if (auto error = state->root.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Log::Error(std::string("A routine failed: ") + e.what(), state->owner);
      } catch (...) {
        Log::Error("A routine failed with an unknown exception", state->owner);
      }
      Finish(state, false);
    } else {
      Finish(state, true);
    }
  } else if (state->stopRequested) {
    Finish(state, false);
  }
}

void RoutineRunner::Finish(const std::shared_ptr<RoutineState>& state, bool completed) {
  if (state->done) return;
  // Set before the frames and callbacks run, so a Stop or Finish made from within them returns at
  // once.
  state->done = true;
  if (state->root) state->root.destroy();  // nested frames go with it
  state->root = state->leaf = nullptr;
  auto callbacks = std::move(state->onDone);
  for (auto& callback : callbacks) callback(completed);
}

void RoutineRunner::Stop(RoutineState& state) {
  if (state.done) return;
  // A frame cannot be destroyed while it executes, so the stop is only noted and Resume carries it
  // out at the next wait.
  if (state.running) {
    state.stopRequested = true;
    return;
  }
  for (auto& s : routines_)
    if (s.get() == &state) {
      // The copy keeps the state alive if a callback changes routines_.
      auto keep = s;
      Finish(keep, false);
      return;
    }
}

void RoutineRunner::StopAllOf(const Component* owner) {
  auto snapshot = routines_;
  for (auto& s : snapshot)
    if (s->owner == owner) Stop(*s);
}

void RoutineRunner::StopAll() {
  auto snapshot = routines_;
  for (auto& s : snapshot) {
    s->running = false;
    Finish(s, false);
  }
  routines_.clear();
}

void RoutineRunner::RunPass(Waiter::Pass pass) {
  // Callbacks and routines may add to routines_ during the loop, so it walks a copy. Routines
  // started meanwhile wait for a later pass.
  auto snapshot = routines_;
  for (auto& s : snapshot) {
    if (s->done || s->running) continue;
    if (s->waiter.IsReady(pass)) Resume(s);
  }
  Prune();
}

void RoutineRunner::Prune() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

}  // namespace detail

detail::HandOverResult Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
  auto& child = handle_.promise();
  // The child takes over the shared state, so if A awaits B and B awaits C, the leaf is C, then B,
  // then A.
  child.state = awaiting.promise().state;
  child.parent = awaiting;
#ifndef VANTOR_ROUTINE_RUNNER_HANDS_OVER
  return detail::RoutineRunner::HandOver(*child.state, handle_);
#else
  detail::RoutineRunner::HandOver(*child.state, handle_);  // the runner resumes the child
#endif
}

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) detail::RoutineRunner::Instance().Stop(*s);
}

void RoutineHandle::Replace(Component& owner, Routine routine) {
  Stop();
  *this = owner.StartRoutine(std::move(routine));
}

void RoutineHandle::OnDone(std::function<void(bool)> callback) {
  auto s = state_.lock();
  // A callback added after the end is dropped, not called.
  if (!s || s->done) return;
  s->onDone.push_back(std::move(callback));
}

}  // namespace Engine
