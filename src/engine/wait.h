// What a routine or a task can wait for with co_await, besides another routine or a task.
#pragma once

#include <functional>

#include "engine/time.h"

namespace Engine {

// Waits this many seconds of scaled game time (Time::timeScale applies); 0 waits one frame.
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
};
// Waits this many seconds of unscaled time.
struct SecondsRealtime {
  double seconds;
  explicit SecondsRealtime(double s) : seconds(s) {}
};
// Resumes in the next frame, after the components' Update.
struct NextFrame {};
// Resumes at the end of the current frame, after rendering.
struct EndOfFrame {};
// Resumes once the condition holds; checked at once, then once per frame.
//
// g++ 12 destroys a lambda written inside a co_await expression twice, so a lambda that owns
// something (captures a shared_ptr, a Weak<T>, a string... by value) must be named first:
//   Engine::Until ready([state] { return state->done; });
//   co_await ready;
// A lambda that captures only references or `this` may stand inside the co_await.
struct Until {
  std::function<bool()> condition;
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
};
// Resumes once the condition no longer holds.
inline Until While(std::function<bool()> condition) {
  return Until([c = std::move(condition)] { return !c(); });
}

namespace detail {
inline bool inEndOfFramePass = false;  // set by the frame loop while it runs the end-of-frame pass

// When a suspended coroutine may go on: in which pass of the frame, and on what condition.
struct Waiter {
  enum class Pass { Update, EndOfFrame };
  Pass pass = Pass::Update;
  int64_t notBeforeFrame = 0;       // the earliest frame (Time::frameCount) to resume in
  std::function<bool()> ready;      // empty: ready once the frame is reached
  bool IsReady(Pass current) const {
    return pass == current && Time::frameCount >= notBeforeFrame && (!ready || ready());
  }
};

inline Waiter MakeWaiter(const Seconds& w) {
  double until = Time::time + w.seconds;
  return {Waiter::Pass::Update, Time::frameCount + 1, [until] { return Time::time >= until; }};
}
inline Waiter MakeWaiter(const SecondsRealtime& w) {
  double until = Time::unscaledTime + w.seconds;
  return {Waiter::Pass::Update, Time::frameCount + 1, [until] { return Time::unscaledTime >= until; }};
}
inline Waiter MakeWaiter(const NextFrame&) { return {Waiter::Pass::Update, Time::frameCount + 1, {}}; }
inline Waiter MakeWaiter(const EndOfFrame&) {
  return {Waiter::Pass::EndOfFrame, Time::frameCount + (inEndOfFramePass ? 1 : 0), {}};
}
inline Waiter MakeWaiter(const Until& w) { return {Waiter::Pass::Update, 0, w.condition}; }
}  // namespace detail

}  // namespace Engine
