/*
 * Runs the developer overlay: key handlers, buttons and submitted command lines all end in the
 * same public methods. Awake claims the single live instance and wires log, frame counter,
 * commands and keys; Start adds the command field, which the builder assigns after adding the
 * component. Update feeds the frame counter, and RefreshTexts copies the state into the widgets
 * while the console is open. Pausing works by setting the global time scale to 0 and keeping the
 * earlier value in pausedScale_. While a single step is under way, a blocking count holds off the
 * other time controls.
 */
#include "debug/debug_console.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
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
  // Without the build option the whole object goes, with its widgets; a duplicate further down
  // removes only its own component. Both return before anything is wired.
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
  // This refreshes the numbers about once a second while the console is open, even when nothing is
  // logged.
  counter_.onNewEntry = [this](const FramerateCounter::Entry&) {
    if (open_) RefreshTexts();
  };
  RegisterDefaultCommands();
  auto& events = Engine::EventSystem::Current();
  // The subscriptions are kept in wiring_ so that OnDestroy can end them together; their handlers
  // capture this.
  wiring_.push_back(events.OnKeyDown.Scoped([this](Engine::Key key, Engine::KeyMods mods) {
    using Engine::Key;
    if (key == Key::Backquote && !IsBlocking()) ToggleOpen();
    else if (key == Key::F9) TogglePause();
    else if (key == Key::F10) Step();
    else if (key == Key::F12) TakeScreenshot();
    else if (mods.alt && key == Key::Left) SlowDown();
    else if (mods.alt && key == Key::Right) SpeedUp();
    else if (mods.alt && key == Key::Down) ResetTime();
  }));
}

void DebugConsole::Start() {
  if (auto* field = m_CommandField.Get())
    wiring_.push_back(field->onSubmit.Scoped([this](const std::string&) { Submit(); }));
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
  // Unscaled time keeps the frame rate measurable while the game is paused.
  counter_.Tick(Engine::Time::unscaledTime, Engine::Application::TargetFrameRate());
  if (open_ && log_ && log_->Changed()) RefreshTexts();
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
    // With a target of 60, fewer than 30 frames per second show red, 30 to 53 yellow, and 54 or
    // more white.
    stats->color = entry.PercentOfDesired < 0.5f   ? Engine::Color::Hex(0xE5484D)
                   : entry.PercentOfDesired < 0.9f ? Engine::Color::Hex(0xF2C94C)
                                                   : Engine::Color::Hex(0xFFFFFF);
  }
  if (auto* scale = m_TimeScaleText.Get())
    scale->SetText("x" + Format(m_TimeScale < 1 ? "%.3f" : "%.0f", m_TimeScale));
  if (auto* pause = m_PauseText.Get()) pause->SetText(paused_ ? "Paused" : "Running");
  // A step clears paused_ for one frame; leaving the blocker alone meanwhile keeps it covering the
  // game.
  if (auto* blocker = m_InputBlocker.Get(); blocker && !IsStepping()) blocker->SetActive(paused_);
  if (auto* text = m_LogText.Get(); text && log_) {
    text->SetText(log_->VisibleText());
    log_->MarkShown();
  }
}

void DebugConsole::TogglePause() {
  if (IsBlocking()) return;
  if (!paused_) {
    // The scale actually in force is saved, which may differ from m_TimeScale if other code has
    // set it.
    pausedScale_ = Engine::Time::timeScale;
    Engine::Time::timeScale = 0;
  } else {
    Engine::Time::timeScale = pausedScale_;
  }
  paused_ = !paused_;
  RefreshTexts();
}

void DebugConsole::Step() {
  if (IsBlocking() || !paused_ || IsStepping()) return;
  // The count goes up before the routine starts and comes down at its end, so pausing, scaling and
  // another step are refused in between.
  ++m_BlockingOperationCount;
  stepping_ = StartRoutine(StepCR());
}

// Lets exactly one frame run. The scale is restored at the end of a frame, so the next frame runs
// from its start with time moving, and the end of that frame stops it again.
Engine::Routine DebugConsole::StepCR() {
  co_await Engine::EndOfFrame();
  Engine::Time::timeScale = pausedScale_;
  paused_ = false;
  co_await Engine::EndOfFrame();
  // The game may have changed its time scale during the stepped frame; reading it back keeps that
  // change for the resume.
  pausedScale_ = Engine::Time::timeScale;
  Engine::Time::timeScale = 0;
  paused_ = true;
  --m_BlockingOperationCount;
}

// While paused the new scale only goes into pausedScale_, so changing the speed does not unfreeze
// the game; it takes effect on resume or during a step.
void DebugConsole::ApplyTimeScale() {
  if (paused_) pausedScale_ = m_TimeScale;
  else Engine::Time::timeScale = m_TimeScale;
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

// Creates the widgets first, then the component, then links the two. With no parent, the overlay
// gets its own canvas and survives scene changes; with one, it lives inside that parent.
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
  // The anchors span the parent's full width, so a width delta of 0 means equally wide, and 620 is
  // the fixed height.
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
  float x = 960;
  auto button = [&](const char* name, const char* caption, std::function<void()> onClick) {
    Button* b = Widgets::MakeButton(p, name, caption, Widgets::ButtonStyle::Secondary);
    b->GetObject()->Transform().Place({0, 0}, {150, 48}, {x, 16});
    b->GetObject()->Transform().pivot = {0, 0};
    if (Text* t = Widgets::LabelOf(b->GetObject())) t->fontSize = 22;
    b->onClick.Subscribe(std::move(onClick));
    // Each button is 150 wide with a gap of 10. The five start at 960, so the last begins at 1600
    // and ends at 1750.
    x += 160;
  };
  // The handlers hold a weak reference because the buttons can outlive the component, for example
  // when Awake removes a duplicate; a click then does nothing.
  Weak<DebugConsole> weak(console);
  button("Pause", "Pause", [weak] { if (auto* c = weak.Get()) c->TogglePause(); });
  button("Step", "Step", [weak] { if (auto* c = weak.Get()) c->Step(); });
  button("Slower", "x/2", [weak] { if (auto* c = weak.Get()) c->SlowDown(); });
  button("Faster", "x2", [weak] { if (auto* c = weak.Get()) c->SpeedUp(); });
  button("Shot", "Shot", [weak] { if (auto* c = weak.Get()) c->TakeScreenshot(); });

  Object* logArea = Object::Create("LogArea", p);
  // The label row takes 16 + 48 = 64 units at one edge and the command field 16 + 64 = 80 at the
  // other, so the margins of 80 and 96 keep the log clear of both.
  logArea->Transform().Stretch(24, 80, 24, 96);
  logArea->AddComponent<RectMask>();
  Text* log = Widgets::Label(logArea, "Log", "", 15, ink, TextAlign::Left, VerticalAlign::Bottom);
  log->family = mono;
  // Logged messages are shown literally, so markup inside one cannot change the view.
  log->richText = false;
  log->lineSpacing = 1.0f;

  InputField* field = Widgets::MakeInputField(p, "Command", "help", false);
  field->GetObject()->Transform().anchorMin = {0, 1};
  field->GetObject()->Transform().anchorMax = {1, 1};
  field->GetObject()->Transform().pivot = {0.5f, 1};
  // Relative to the stretched anchors, -48 leaves 24 units free on each side.
  field->GetObject()->Transform().sizeDelta = {-48, 64};
  field->GetObject()->Transform().anchoredPosition = {0, -16};
  if (auto* t = field->textComponent.Get()) t->family = mono;

  console->m_MainPanel = p;
  console->m_FrameStats = stats;
  console->m_TimeScaleText = scale;
  console->m_PauseText = pauseText;
  console->m_LogText = log;
  console->m_CommandField = field;
  console->m_InputBlocker = blocker->GetObject();
  // Closing comes after the links are set, since it hides the panel through m_MainPanel.
  console->Close();
  return console;
}

}  // namespace Brindle::Debugging
