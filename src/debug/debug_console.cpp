#include "debug/debug_console.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <tuple>
#include <unistd.h>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/widgets.h"

namespace Brindle::Debugging {

namespace {
constexpr const char* LOG_CONTEXT = "DebugConsole";

// The weak reference lets Instance give null once the console is gone, instead of a dangling
// pointer.
Engine::Weak<DebugConsole>& Live() {
  static Engine::Weak<DebugConsole> live;
  return live;
}

std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
}  // namespace

DebugConsole* DebugConsole::Instance() { return Live().Get(); }

bool DebugConsole::IsDevelopmentBuild() {
#if VANTOR_DEBUG_CONSOLE
  return true;
#else
  return false;
#endif
}

double DebugConsole::MemoryMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The second number is the resident size in pages. With 4096-byte pages, 3149 of them come to
  // 12.30 MB. When the file cannot be read the result is 0.
  if (!(statm >> pages >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string DebugConsole::FrameStatsText(const FramerateCounter::Entry& entry, double megabytes) {
  char text[96];
  // The widths are minimums padded with zeros: 9 fps, 111.11 ms and 8.5 MB give "09fps 111.11ms
  // 08.50MB".
  std::snprintf(text, sizeof text, "%02dfps %05.2fms %05.2fMB", entry.FramesPerSecond, entry.AvgMillisecs, megabytes);
  return text;
}

void DebugConsole::Awake() {
  if (!IsDevelopmentBuild()) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  if (Instance() && Instance() != this) {
    Engine::Object::Destroy(this);
    return;
  }
  Live() = Engine::Weak<DebugConsole>(this);
  log_ = std::make_unique<ConsoleLog>();
  counter_.onNewEntry = [this](const FramerateCounter::Entry&) {
    if (open_) RefreshTexts();
  };
  RegisterDefaultCommands();
  wiring_.push_back(Engine::EventSystem::Current().OnKeyDown.Scoped(
      [this](Engine::Key key, Engine::KeyMods mods) { OnKey(key, mods); }));
}

void DebugConsole::OnKey(Engine::Key key, Engine::KeyMods mods) {
  using Engine::Key;
  if (key == Key::Backquote) {
    // A back-quote typed into the game's text fields (a password) stays there.
    if (!IsBlocking() && !TextFieldHasFocus()) ToggleOpen();
    return;
  }
  if (key == Key::F12) TakeScreenshot();
  if (!open_) return;
  if (key == Key::F9) TogglePause();
  else if (key == Key::F10) Step();
  else if (mods.alt && key == Key::N) SlowDown();
  else if (mods.alt && key == Key::M) SpeedUp();
  else if (mods.alt && key == Key::Num0) ResetTime();
}

bool DebugConsole::TextFieldHasFocus() const {
  auto* field = dynamic_cast<Engine::InputField*>(Engine::EventSystem::Current().Focused());
  return field && field != m_CommandField.Get() && field->IsActiveAndEnabled();
}

void DebugConsole::Start() {
  if (auto* field = m_CommandField.Get())
    wiring_.push_back(field->onSubmit.Scoped([this](const std::string&) { Submit(); }));
  if (auto* summon = m_SummonButton.Get())
    wiring_.push_back(summon->onClick.Scoped([this] {
      if (!IsBlocking()) ToggleOpen();
    }));
}

void DebugConsole::OnDestroy() {
  wiring_.clear();
  // Without this, destroying a paused console would leave the game at time scale 0 with nothing to
  // resume it.
  if (paused_) Engine::Time::timeScale = pausedScale_;
  // A duplicate destroyed in Awake must not clear the reference to the console that is really
  // live.
  if (Live().Is(this)) Live().Reset();
}

void DebugConsole::Update() {
  counter_.Tick(Engine::Time::unscaledTime, Engine::Application::TargetFrameRate());
  if (open_ && log_ && log_->Changed()) RefreshTexts();
  if (open_ && Shown(m_DebugObjectPanel)) RenderDebugObjects();
}

bool DebugConsole::Shown(const Engine::Weak<Engine::Object>& panel) {
  const Engine::Object* o = panel.Get();
  return o && o->ActiveSelf();
}

void DebugConsole::TogglePanel(const Engine::Weak<Engine::Object>& panel) {
  Engine::Object* o = panel.Get();
  if (!o) return;
  o->SetActive(!o->ActiveSelf());
  if (o->ActiveSelf()) RefreshTexts();
}

void DebugConsole::RefreshStats() {
  stats_.Clear();
  for (IConsoleModule* module : modules_) module->ReportStats(stats_);
  if (auto* keys = m_StatsKeys.Get()) keys->SetText(stats_.KeysText());
  if (auto* values = m_StatsValues.Get()) values->SetText(stats_.ValuesText());
}

void DebugConsole::RenderDebugObjects() {
  debugText_.Clear();
  for (IConsoleDebugObject* object : debugObjects_) object->RenderDebugText(debugText_);
  if (auto* text = m_DebugObjectText.Get()) text->SetText(debugText_.Render());
}

void DebugConsole::Open() {
  open_ = true;
  if (auto* panel = m_MainPanel.Get()) panel->SetActive(true);
  RefreshTexts();
  if (auto* field = m_CommandField.Get()) field->Select();
}

void DebugConsole::Close() {
  open_ = false;
  if (auto* panel = m_MainPanel.Get()) panel->SetActive(false);
}

void DebugConsole::ToggleOpen() {
  if (open_) Close();
  else Open();
}

void DebugConsole::RefreshTexts() {
  const auto& entry = counter_.Latest();
  if (auto* stats = m_FrameStats.Get()) {
    stats->SetText(FrameStatsText(entry, MemoryMegabytes()));
    stats->color = entry.PercentOfDesired < 0.5f   ? Engine::Color::Hex(0xE5484D)
                   : entry.PercentOfDesired < 0.9f ? Engine::Color::Hex(0xF2C94C)
                                                   : Engine::Color::Hex(0xFFFFFF);
  }
  if (auto* scale = m_TimeScaleText.Get())
    scale->SetText("x" + Format(m_TimeScale < 1 ? "%.3f" : "%.0f", m_TimeScale));
  if (auto* pause = m_PauseText.Get()) pause->SetText(paused_ ? "Paused" : "Running");
  if (auto* blocker = m_InputBlocker.Get(); blocker && !IsStepping()) blocker->SetActive(paused_);
  if (auto* text = m_LogText.Get(); text && log_ && (Shown(m_LogPanel) || !m_LogPanel.Get())) {
    text->SetText(log_->VisibleText());
    log_->MarkShown();
  }
  if (Shown(m_StatsPanel)) RefreshStats();
}

void DebugConsole::TogglePause() {
  if (IsBlocking()) return;
  if (!paused_) {
    pausedScale_ = Engine::Time::timeScale;
    Engine::Time::timeScale = 0;
  } else {
    Engine::Time::timeScale = pausedScale_;
  }
  SetPaused(!paused_);
  RefreshTexts();
}

void DebugConsole::SetPaused(bool paused) {
  paused_ = paused;
  for (IConsoleModule* module : modules_) module->SetPaused(paused);
}

void DebugConsole::Step() {
  if (IsBlocking() || !paused_ || IsStepping()) return;
  // The count goes up before the routine starts and comes down at its end, so pausing, scaling and
  // another step are refused in between.
  ++m_BlockingOperationCount;
  stepping_ = StartRoutine(StepCR());
}

Engine::Routine DebugConsole::StepCR() {
  co_await Engine::EndOfFrame();
  Engine::Time::timeScale = pausedScale_;
  SetPaused(false);
  co_await Engine::EndOfFrame();
  pausedScale_ = Engine::Time::timeScale;
  Engine::Time::timeScale = 0;
  SetPaused(true);
  --m_BlockingOperationCount;
}

void DebugConsole::ApplyTimeScale() {
  if (paused_) pausedScale_ = m_TimeScale;
  else Engine::Time::timeScale = m_TimeScale;
  for (IConsoleModule* module : modules_) module->OnTimeScaleChanged(static_cast<float>(Engine::Time::timeScale));
  RefreshTexts();
}

void DebugConsole::SpeedUp() {
  // Doubling from 1 stops at 64, because 128 would pass the limit of 100.
  if (IsBlocking() || m_TimeScale * 2 >= MAX_TIME_SCALE) return;
  m_TimeScale *= 2;
  ApplyTimeScale();
}

void DebugConsole::SlowDown() {
  // Repeated halving of a float finally rounds to 0, which would freeze the game and could not be
  // doubled back up.
  if (IsBlocking() || m_TimeScale / 2 <= 0) return;
  m_TimeScale /= 2;
  ApplyTimeScale();
}

void DebugConsole::ResetTime() {
  if (IsBlocking()) return;
  m_TimeScale = 1;
  ApplyTimeScale();
}

void DebugConsole::Submit() {
  auto* field = m_CommandField.Get();
  if (!field || !open_) return;
  std::string line = field->GetText();
  // The text is copied first and the field emptied before the command runs; the change raises no
  // notification.
  field->SetTextWithoutNotify("");
  if (!line.empty()) commands_.Run(line);
}

// Builds the name from the local time to the second. Each call uses up a number: within one second
// the first name has no suffix, the second ends in "_2" and the third in "_3".
Engine::Files::Path DebugConsole::NextScreenshotPath() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  if (stamp == lastScreenshotStamp_) ++screenshotsThisSecond_;
  else screenshotsThisSecond_ = 1;
  lastScreenshotStamp_ = stamp;
  std::string name = stamp;
  if (screenshotsThisSecond_ > 1) name += "_" + std::to_string(screenshotsThisSecond_);  // two in one second stay apart
  Engine::Files::Path folder = screenshotFolder.is_absolute() ? screenshotFolder : Engine::Files::PersistentDataPath() / screenshotFolder;
  return folder / (name + ".png");
}

void DebugConsole::TakeScreenshot() { StartRoutine(ScreenshotCR()); }

Engine::Routine DebugConsole::ScreenshotCR() {
  Engine::CanvasGroup* group = GetObject()->GetComponent<Engine::CanvasGroup>();
  if (group) group->alpha = 0;  // the console stays out of its own screenshot
  // The alpha change shows only once a frame has been drawn with it, so the picture is taken after
  // the frame ends.
  co_await Engine::EndOfFrame();
  Engine::Files::Path path = NextScreenshotPath();
  std::error_code ignored;
  // A folder that cannot be created raises no exception here, and the success message depends on
  // SaveFramePng alone.
  std::filesystem::create_directories(path.parent_path(), ignored);
  if (Engine::Display::SaveFramePng(path)) Engine::Log::Info("Screenshot saved: " + path.string(), LOG_CONTEXT);
  if (group) group->alpha = 1;
}

// Registers the built-in commands. The handlers read args by position and type, so each std::get
// must match the parameter declared at that place, or it throws.
void DebugConsole::RegisterDefaultCommands() {
  commands_.Add({"help", "Displays help information for a command", {Param("command", ArgType::String, std::string())},
                 [this](const std::vector<ArgValue>& args) {
                   const std::string& name = std::get<std::string>(args[0]);
                   // The default is an empty name, so a bare "help" lists the commands registered
                   // at that moment, including ones added later by other code.
                   if (name.empty()) {
                     std::string all;
                     for (const Command* c : commands_.Sorted()) all += (all.empty() ? "" : ", ") + c->Alias();
                     Engine::Log::Info("All commands: " + all, LOG_CONTEXT);
                     return;
                   }
                   const Command* command = commands_.Find(name);
                   if (!command) {
                     Engine::Log::Info("Unknown command: " + name, LOG_CONTEXT);
                     return;
                   }
                   std::string text = ":: " + command->Alias();
                   if (!command->Parameters().empty()) text += " " + command->Parameters();
                   if (!command->Help.empty()) text += "\n" + command->Help;
                   Engine::Log::Info(text, LOG_CONTEXT);
                 }});
  commands_.Add({"framerate", "Sets the desired framerate", {Param("framerate", ArgType::Int)},
                 [](const std::vector<ArgValue>& args) {
                   int rate = std::get<int>(args[0]);
                   // The parser accepts any integer, so the range is checked here; the registry
                   // logs the exception as a failed command.
                   if (rate <= 0) throw std::invalid_argument("the frame rate must be above 0");
                   Engine::Application::SetTargetFrameRate(rate);
                 }});
  commands_.Add({"alias", "Sets an alias for the given command",
                 {Param("alias", ArgType::String), Param("command", ArgType::String)},
                 [this](const std::vector<ArgValue>& args) {
                   // A command text with spaces must be quoted to arrive as one argument, as in:
                   // alias fr "framerate 30". Setting an existing alias replaces it.
                   commands_.Aliases()[std::get<std::string>(args[0])] = std::get<std::string>(args[1]);
                 }});
  commands_.Add({"unalias", "Clears the alias.", {Param("alias", ArgType::String)},
                 [this](const std::vector<ArgValue>& args) { commands_.Aliases().erase(std::get<std::string>(args[0])); }});
}

DebugConsole* BuildDebugConsole(Engine::Object* parent) {
  if (!DebugConsole::IsDevelopmentBuild()) return nullptr;
  using namespace Engine;
  const Color panelColor = Color::Hex(0x101826, 0.92f);
  const Color ink = Color::Hex(0xF3EBDD);
  const std::string mono = "DejaVu Sans Mono";
  Object* root = Object::Create("DebugConsole", parent);
  if (!parent) {
    root->AddComponent<Canvas>()->sortOrder = 1000;  // above every scene
    Object::DontDestroyOnLoad(root);
  }
  root->Transform().Stretch();
  root->AddComponent<CanvasGroup>()->blocksRaycasts = true;

  Image* blocker = Widgets::Panel(root, "InputBlocker", Color::Hex(0x000000, 0.15f));
  blocker->raycastTarget = true;
  blocker->GetObject()->SetActive(false);

  Image* panel = Widgets::Panel(root, "Panel", panelColor, 0);
  panel->raycastTarget = true;
  panel->GetObject()->Transform().anchorMin = {0, 0};
  panel->GetObject()->Transform().anchorMax = {1, 0};
  panel->GetObject()->Transform().pivot = {0.5f, 0};
  panel->GetObject()->Transform().sizeDelta = {0, 620};
  Object* p = panel->GetObject();

  auto label = [&](const char* name, float x, float width, float size) {
    Text* text = Widgets::Label(p, name, "", size, ink, TextAlign::Left, VerticalAlign::Middle);
    text->family = mono;
    text->wrap = false;
    text->GetObject()->Transform().Place({0, 0}, {width, 48}, {x, 16});
    text->GetObject()->Transform().pivot = {0, 0};
    return text;
  };
  Text* stats = label("Stats", 24, 560, 26);
  Text* scale = label("TimeScale", 600, 140, 26);
  Text* pauseText = label("PauseState", 750, 200, 26);

  auto* console = root->AddComponent<DebugConsole>();
  Weak<DebugConsole> weak(console);
  // A row of buttons from x at the height y, each running a console operation.
  using Item = std::tuple<const char*, const char*, void (DebugConsole::*)()>;
  auto row = [&](float x, float y, std::initializer_list<Item> items) {
    for (auto [name, caption, action] : items) {
      Button* b = Widgets::MakeButton(p, name, caption, Widgets::ButtonStyle::Secondary);
      b->GetObject()->Transform().Place({0, 0}, {110, 44}, {x, y});
      b->GetObject()->Transform().pivot = {0, 0};
      if (Text* t = Widgets::LabelOf(b->GetObject())) t->fontSize = 20;
      b->onClick.Subscribe([weak, action = action] {
        if (auto* c = weak.Get()) (c->*action)();
      });
      x += 118;
    }
  };
  // Time: pause, step and the time scale; then the extended panel: the three views and the screenshot.
  row(960, 16, {Item{"Pause", "Pause", &DebugConsole::TogglePause}, Item{"Step", "Step", &DebugConsole::Step},
                Item{"Slower", "x/2", &DebugConsole::SlowDown}, Item{"Faster", "x2", &DebugConsole::SpeedUp}});
  row(24, 72, {Item{"LogButton", "Log", &DebugConsole::ToggleLogPanel}, Item{"StatsButton", "Stats", &DebugConsole::ToggleStatsPanel},
               Item{"ObjectsButton", "Objects", &DebugConsole::ToggleDebugObjectPanel},
               Item{"Shot", "Shot", &DebugConsole::TakeScreenshot}});

  // The views side by side: the log, the statistics (keys and values), the debug objects' text.
  auto view = [&](const char* name, float left, float right) {
    Object* area = Object::Create(name, p);
    area->Transform().anchorMin = {left, 0};
    area->Transform().anchorMax = {right, 1};
    area->Transform().sizeDelta = {-24, -(136 + 96)};
    area->Transform().anchoredPosition = {0, (136 - 96) * 0.5f};
    area->AddComponent<RectMask>();
    return area;
  };
  auto viewText = [&](Object* area, const char* name, float size) {
    Text* text = Widgets::Label(area, name, "", size, ink, TextAlign::Left, VerticalAlign::Bottom);
    text->family = mono;
    text->richText = false;
    text->lineSpacing = 1.0f;
    return text;
  };
  Object* logArea = view("LogArea", 0.01f, 0.55f);
  Text* log = viewText(logArea, "Log", 15);
  Object* statsArea = view("StatsArea", 0.56f, 0.76f);
  Text* statsKeys = viewText(statsArea, "Keys", 15);
  statsKeys->verticalAlignment = VerticalAlign::Top;
  statsKeys->GetObject()->Transform().anchorMax = {0.6f, 1};
  Text* statsValues = viewText(statsArea, "Values", 15);
  statsValues->verticalAlignment = VerticalAlign::Top;
  statsValues->GetObject()->Transform().anchorMin = {0.6f, 0};
  Object* objectsArea = view("DebugObjectArea", 0.77f, 0.99f);
  Text* objects = viewText(objectsArea, "Text", 15);
  objects->verticalAlignment = VerticalAlign::Top;
  statsArea->SetActive(false);
  objectsArea->SetActive(false);

  // The summon button in the top-right corner, for screens without a back-quote key.
  Button* summon = Widgets::MakeButton(root, "Summon", "`", Widgets::ButtonStyle::Secondary);
  summon->GetObject()->Transform().Place({1, 0}, {48, 32}, {0, 0});
  summon->GetObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;

  InputField* field = Widgets::MakeInputField(p, "Command", "help", false);
  field->GetObject()->Transform().anchorMin = {0, 1};
  field->GetObject()->Transform().anchorMax = {1, 1};
  field->GetObject()->Transform().pivot = {0.5f, 1};
  field->GetObject()->Transform().sizeDelta = {-48, 64};
  field->GetObject()->Transform().anchoredPosition = {0, -16};
  if (auto* t = field->textComponent.Get()) t->family = mono;

  console->m_MainPanel = p;
  console->m_FrameStats = stats;
  console->m_TimeScaleText = scale;
  console->m_PauseText = pauseText;
  console->m_LogText = log;
  console->m_LogPanel = logArea;
  console->m_StatsPanel = statsArea;
  console->m_StatsKeys = statsKeys;
  console->m_StatsValues = statsValues;
  console->m_DebugObjectPanel = objectsArea;
  console->m_DebugObjectText = objects;
  console->m_SummonButton = summon;
  console->m_CommandField = field;
  console->m_InputBlocker = blocker->GetObject();
  console->Close();
  return console;
}

}  // namespace Brindle::Debugging
