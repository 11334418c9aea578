// The frame loop: one Runtime drives scenes, components, routines and tasks, on a real or a virtual clock.
//
// Each frame, in order: time advances; queued scene loads and unloads run; the input hook runs;
// components Start (first frame only) and Update; frame pollers run (HTTP transfers and the like);
// waiting tasks, then routines, resume if their wait is over; components LateUpdate; the render hook
// runs; end-of-frame routines resume; destroyed objects are freed; end-of-frame hooks run last.
//
// Tests create a Runtime on the virtual clock and step it: a 120-second wait passes in milliseconds.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/scene.h"
#include "engine/task.h"
#include "engine/time.h"

namespace Engine {

class Runtime {
 public:
  struct Options {
    bool virtualClock = true;          // false: real time, for the game itself
    double frameSeconds = 1.0 / 60.0;  // the virtual clock's step, and the real loop's frame budget
  };
  Runtime() : Runtime(Options{}) {}
  explicit Runtime(Options options);
  ~Runtime();  // destroys every scene, routine and waiting task
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Current();  // the runtime alive now; null when none

  void Step();                         // runs one frame
  void RunFrames(int frames);          // runs that many frames
  void RunFor(double seconds);         // runs frames until that much unscaled time has passed
  // Runs frames until condition holds or maxSeconds of unscaled time have passed; true if it held.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 60);
  // Runs frames until the task completes; throws if it takes longer than maxSeconds.
  template <typename T>
  decltype(auto) RunUntilComplete(const Task<T>& task, double maxSeconds = 60) {
    if (!RunUntil([&] { return task.IsCompleted(); }, maxSeconds))
      throw std::runtime_error("The task did not complete in time");
    return task.Result();
  }
  void Run();    // real-time loop until Quit() (sleeps out the rest of each frame)
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  SceneManager& Scenes() { return *scenes_; }
  VirtualClock* Virtual() { return virtualClock_.get(); }  // null on the real clock

  // Hooks of the platform layers (input, HTTP, rendering). Each returns an id for RemoveHook.
  using Hook = std::function<void()>;
  int AddInputHook(Hook hook);
  int AddFramePoller(Hook hook);
  int AddRenderHook(Hook hook);
  // Runs as the very last step of every frame (work that gathers what the whole frame did, such as
  // writing the events recorded in it). A hook may remove itself while it runs.
  int AddEndOfFrameHook(Hook hook);
  void RemoveHook(int id);

 private:
  struct HookEntry {
    int id;
    int kind;
    Hook hook;
  };
  void RunHooks(int kind);
  void UpdateComponents(bool late);
  Options options_;
  std::unique_ptr<VirtualClock> virtualClock_;
  std::unique_ptr<SceneManager> scenes_;
  double lastMonotonic_ = 0;
  double startMonotonic_ = 0;
  bool quit_ = false;
  std::vector<HookEntry> hooks_;
  size_t lastUpdateCount_ = 0;  // components updated last frame: the next list's capacity
  int nextHookId_ = 1;
};

}  // namespace Engine
