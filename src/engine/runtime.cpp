#include "engine/runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/application.h"
#include "engine/routine.h"

namespace Engine {

namespace {
Runtime* currentRuntime = nullptr;
enum HookKind { kInput = 0, kPoller = 1, kRender = 2, kEndOfFrame = 3 };
constexpr double kMaxFrameSeconds = 1.0 / 3.0;  // a long stall counts as one slow frame, not a jump
}  // namespace

Runtime* Runtime::Current() { return currentRuntime; }

Runtime::Runtime(Options options) : options_(options) {
  if (currentRuntime) throw std::logic_error("Only one engine Runtime may run at a time");
  currentRuntime = this;
  Time::ResetAll();
  if (options_.virtualClock) {
    virtualClock_ = std::make_unique<VirtualClock>();
    Clock::Install(virtualClock_.get());
  }
  scenes_ = std::make_unique<SceneManager>();
  startMonotonic_ = lastMonotonic_ = Clock::Current().MonotonicSeconds();
}

Runtime::~Runtime() {
  // Objects go first, while scenes_ and currentRuntime are still set, so code that their
  // destruction triggers can still call Scenes().
  scenes_->DestroyEverything();
  detail::RoutineRunner::Instance().StopAll();
  detail::TaskScheduler::Instance().DestroyAll();
  scenes_.reset();
  // virtualClock_ is freed after this body, so Clock must let go of the raw pointer here.
  if (virtualClock_) Clock::Install(nullptr);
  Time::ResetAll();
  currentRuntime = nullptr;
}

void Runtime::Step() {
  if (virtualClock_) virtualClock_->Advance(options_.frameSeconds);
  double now = Clock::Current().MonotonicSeconds();
  // A 2 s stall gives a dt of 1/3 s. lastMonotonic_ still takes the full reading, so the other
  // 1.67 s are dropped and not caught up in later frames.
  double dt = std::min(now - lastMonotonic_, kMaxFrameSeconds);
  lastMonotonic_ = now;

  Time::frameCount++;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime += dt;
  Time::deltaTime = dt * Time::timeScale;
  Time::time += Time::deltaTime;

  scenes_->ProcessPending();
  RunHooks(kInput);
  UpdateComponents(false);
  RunHooks(kPoller);
  detail::TaskScheduler::Instance().RunPass(detail::Waiter::Pass::Update);
  detail::RoutineRunner::Instance().RunPass(detail::Waiter::Pass::Update);
  UpdateComponents(true);
  RunHooks(kRender);
  detail::inEndOfFramePass = true;
  detail::RoutineRunner::Instance().RunPass(detail::Waiter::Pass::EndOfFrame);
  detail::inEndOfFramePass = false;
  scenes_->CollectGarbage();
  RunHooks(kEndOfFrame);
}

void Runtime::UpdateComponents(bool late) {
  std::vector<Component*> components;
  components.reserve(lastUpdateCount_);
  // Depth first, skipping inactive subtrees: every object reached is active in the hierarchy.
  auto collectActive = [&](auto& self, const Object& o) -> void {
    if (!o.ActiveSelf()) return;
    for (auto& c : o.components_)
      if (c->IsAlive()) components.push_back(c.get());
    o.ForEachChild([&](const Object* child) { self(self, *child); });
  };
  auto collect = [&](Scene& scene) {
    for (auto* root : scene.RootObjects()) collectActive(collectActive, *root);
  };
  for (auto* scene : scenes_->LoadedScenes()) collect(*scene);
  collect(scenes_->Persistent());
  lastUpdateCount_ = components.size();
  // Memory is freed only at the end of the frame, so every pointer here stays valid this frame.
  for (auto* c : components) {
    if (!c->IsAlive()) continue;
    if (late) c->RunLateUpdate();
    else c->RunUpdate();
  }
}

void Runtime::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Runtime::RunFor(double seconds) {
  // Summed steps can land a hair under the target through rounding; the 1e-9 keeps that from
  // costing an extra frame. Unscaled time lets the loop end even when timeScale is 0.
  double target = Time::unscaledTime + seconds - 1e-9;
  while (Time::unscaledTime < target) Step();
}

// The condition is tested before the first frame, so one that already holds runs no frame, and
// again after each frame, including the one that crosses the limit.
bool Runtime::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  if (condition()) return true;
  double target = Time::unscaledTime + maxSeconds;
  while (Time::unscaledTime < target) {
    Step();
    if (condition()) return true;
  }
  return false;
}

void Runtime::Run() {
  while (!quit_) {
    double start = Clock::Current().MonotonicSeconds();
    Step();
    if (virtualClock_) continue;
    int target = Application::TargetFrameRate();
    // At a target rate of 50 the budget is 0.02 s, so a frame that took 0.015 s sleeps 0.005 s. A
    // frame over budget doesn't sleep, and its excess isn't taken from the next one.
    double budget = target > 0 ? 1.0 / target : options_.frameSeconds;
    double left = budget - (Clock::Current().MonotonicSeconds() - start);
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
}

int Runtime::AddInputHook(Hook hook) {
  hooks_.push_back({nextHookId_, kInput, std::move(hook)});
  return nextHookId_++;
}
int Runtime::AddFramePoller(Hook hook) {
  hooks_.push_back({nextHookId_, kPoller, std::move(hook)});
  return nextHookId_++;
}
int Runtime::AddRenderHook(Hook hook) {
  hooks_.push_back({nextHookId_, kRender, std::move(hook)});
  return nextHookId_++;
}
int Runtime::AddEndOfFrameHook(Hook hook) {
  hooks_.push_back({nextHookId_, kEndOfFrame, std::move(hook)});
  return nextHookId_++;
}
void Runtime::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

void Runtime::RunHooks(int kind) {
  // Hooks run from a copy, in the order they were added, so a hook may add or remove hooks. One
  // removed during the pass still runs if its turn is yet to come; one added waits for a later
  // pass.
  auto snapshot = hooks_;
  for (auto& h : snapshot)
    if (h.kind == kind) h.hook();
}

}  // namespace Engine
