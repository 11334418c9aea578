// DebugConsole: the developer overlay of development builds (VANTOR_DEBUG_CONSOLE). Back-quote opens
// and closes it. It shows the frame rate, frame time and memory, pauses the game, steps one frame,
// scales time, shows the log, takes screenshots ("Screenshots/yyyy-MM-dd_HH-mm-ss.png", a counter
// added when two fall in one second) and runs command lines (see command.h). Built without the
// option, the console removes itself and no command exists.
//
// Keys: ` summon; F9 pause; F10 step; F12 screenshot; with Alt held, Left slower, Right faster, Down
// resets the time scale to 1.
#pragma once

#include <memory>
#include <string>

#include "debug/command.h"
#include "debug/console_log.h"
#include "debug/framerate_counter.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace Brindle::Debugging {

class DebugConsole : public Engine::Component {
 public:
  static constexpr float MAX_TIME_SCALE = 100;

  static DebugConsole* Instance();  // the live console; null when none
  static bool IsDevelopmentBuild();  // the console is compiled in

  Engine::Weak<Engine::Object> m_MainPanel;    // shown while open
  Engine::Weak<Engine::Text> m_FrameStats;     // "60fps 16.67ms 12.30MB"
  Engine::Weak<Engine::Text> m_TimeScaleText;  // "x1"
  Engine::Weak<Engine::Text> m_PauseText;      // "Paused" / "Running"
  Engine::Weak<Engine::Text> m_LogText;
  Engine::Weak<Engine::InputField> m_CommandField;
  Engine::Weak<Engine::Object> m_InputBlocker;  // covers the game while paused
  Engine::Files::Path screenshotFolder = "Screenshots";  // relative: inside the persistent data folder

  CommandRegistry& Commands() { return commands_; }
  bool IsOpen() const { return open_; }
  void Open();
  void Close();
  void ToggleOpen();

  bool IsPaused() const { return paused_; }
  bool IsStepping() const { return stepping_.IsRunning(); }
  bool IsBlocking() const { return m_BlockingOperationCount > 0; }
  float TimeScale() const { return m_TimeScale; }
  void TogglePause();
  void Step();        // one frame, only while paused
  void SpeedUp();     // doubles while the result stays below MAX_TIME_SCALE
  void SlowDown();    // halves while the result stays above 0
  void ResetTime();   // 1
  void Submit();      // runs the command field's line and empties it
  void TakeScreenshot();
  // The next free screenshot path for this moment (local time).
  Engine::Files::Path NextScreenshotPath();

  const FramerateCounter::Entry& FrameStats() const { return counter_.Latest(); }
  static std::string FrameStatsText(const FramerateCounter::Entry& entry, double megabytes);
  static double MemoryMegabytes();  // resident memory of the process

 protected:
  void Awake() override;
  void Start() override;  // listens to the command field (set after the component is added)
  void Update() override;
  void OnDestroy() override;

 private:
  void ApplyTimeScale();
  void RefreshTexts();
  Engine::Routine StepCR();
  Engine::Routine ScreenshotCR();
  void RegisterDefaultCommands();

  CommandRegistry commands_;
  std::unique_ptr<ConsoleLog> log_;
  FramerateCounter counter_;
  int32_t m_BlockingOperationCount = 0;
  float m_TimeScale = 1;
  double pausedScale_ = 1;
  bool paused_ = false;
  bool open_ = false;
  Engine::RoutineHandle stepping_;
  std::string lastScreenshotStamp_;
  int screenshotsThisSecond_ = 0;
  std::vector<Engine::Subscription> wiring_;
};

// Builds the console overlay (hidden) under parent; null when the console is not compiled in.
DebugConsole* BuildDebugConsole(Engine::Object* parent);

}  // namespace Brindle::Debugging
