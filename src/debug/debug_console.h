// DebugConsole: the developer overlay of development builds (VANTOR_DEBUG_CONSOLE). Back-quote or
// the small summon button in the top-right corner opens and closes it. It shows the frame rate, frame time
// and memory, pauses the game, steps one frame, scales time, and runs command lines (see command.h);
// its extended buttons show or hide the log, the statistics that registered modules report (see
// console_modules.h) and the text registered debug objects write, and take screenshots
// ("Screenshots/yyyy-MM-dd_HH-mm-ss.png", a counter added when two fall in one second). Built
// without the option, the console removes itself and no command exists.
//
// Keys: ` summon (never while a text field of the game has focus); F12 screenshot; while the console
// is open, F9 pause, F10 step, and with Alt held N slower, M faster, 0 resets the time scale to 1.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "debug/command.h"
#include "debug/console_log.h"
#include "debug/console_modules.h"
#include "debug/framerate_counter.h"
#include "engine/event.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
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
  Engine::Weak<Engine::Button> m_SummonButton;  // opens and closes the console (touch screens)
  // The extended panel's three views, each shown or hidden by its button.
  Engine::Weak<Engine::Object> m_LogPanel, m_StatsPanel, m_DebugObjectPanel;
  Engine::Weak<Engine::Text> m_StatsKeys, m_StatsValues;  // the statistics' two columns
  Engine::Weak<Engine::Text> m_DebugObjectText;
  Engine::Files::Path screenshotFolder = "Screenshots";  // relative: inside the persistent data folder

  CommandRegistry& Commands() { return commands_; }
  bool IsOpen() const { return open_; }
  void Open();
  void Close();
  void ToggleOpen();

  // What the statistics and debug-object views show; registered until unregistered (not owned).
  void RegisterModule(IConsoleModule* module) { modules_.insert(module); }
  void UnregisterModule(IConsoleModule* module) { modules_.erase(module); }
  void RegisterDebugObject(IConsoleDebugObject* object) { debugObjects_.insert(object); }
  void UnregisterDebugObject(IConsoleDebugObject* object) { debugObjects_.erase(object); }
  const std::set<IConsoleModule*>& Modules() const { return modules_; }
  const ConsoleStats& Stats() const { return stats_; }  // as of the last statistics refresh
  void ToggleLogPanel() { TogglePanel(m_LogPanel); }
  void ToggleStatsPanel() { TogglePanel(m_StatsPanel); }
  void ToggleDebugObjectPanel() { TogglePanel(m_DebugObjectPanel); }
  void RefreshStats();        // asks every module again and shows their statistics
  void RenderDebugObjects();  // lets every debug object write its text and shows it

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
  void SetPaused(bool paused);  // and tells every module
  void OnKey(Engine::Key key, Engine::KeyMods mods);
  bool TextFieldHasFocus() const;  // a text field other than the command line
  void TogglePanel(const Engine::Weak<Engine::Object>& panel);
  static bool Shown(const Engine::Weak<Engine::Object>& panel);
  void RefreshTexts();
  Engine::Routine StepCR();
  Engine::Routine ScreenshotCR();
  void RegisterDefaultCommands();

  CommandRegistry commands_;
  std::set<IConsoleModule*> modules_;
  std::set<IConsoleDebugObject*> debugObjects_;
  ConsoleStats stats_;
  DebugTextRenderer debugText_;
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
