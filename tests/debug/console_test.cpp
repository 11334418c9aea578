// The developer console: command lines, aliases and quoting, the built-in commands, pause, step and
// time scale, the frame statistics, screenshots' names, the log view, and the utility command parser.
#include <gtest/gtest.h>

#include <set>

#include "debug/command.h"
#include "debug/command_parser.h"
#include "debug/console_log.h"
#include "debug/debug_console.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "temp_data_folder.h"

namespace {

using namespace Brindle::Debugging;

// Quotes group text without ending a word, so a"b c"d is one part. Runs of spaces give no empty
// parts, but a quoted empty string does. A quote left open reaches to the end of the line.
TEST(CommandLine, SplitsAtSpacesOutsideQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> parts;
  };
  for (const Case& c : std::vector<Case>{
           {"help framerate", {"help", "framerate"}},
           {"alias h \"help framerate\"", {"alias", "h", "help framerate"}},
           {"a  b ", {"a", "b"}},
           {"say \"\" x", {"say", "", "x"}},
           {"a\"b c\"d", {"ab cd"}},
           {"say \"not closed", {"say", "not closed"}},
           {"", {}},
       })
    EXPECT_EQ(SplitCommandLine(c.line), c.parts) << c.line;
}

// Builds a console for each test and captures the log, which is where the commands' answers
// appear.
class Console : public testing::Test {
 protected:
  void SetUp() override {
    console = BuildDebugConsole(nullptr);
    ASSERT_TRUE(console);
    runtime.Step();
  }
  void TearDown() override {
    // The frame rate and time scale are global and outlast the fixture, so a test that changed
    // them would disturb the next one.
    Engine::Application::SetTargetFrameRate(-1);
    Engine::Time::timeScale = 1;
  }
  // Compares the whole message, so the tests below pin the exact wording and line breaks of the
  // help texts.
  bool Logged(Engine::LogLevel level, const std::string& text) {
    for (const auto& e : log.Entries())
      if (e.level == level && e.message == text) return true;
    return false;
  }
  // Members are built in this order and destroyed in reverse, so the runtime is there before the
  // others and outlives them.
  Engine::Runtime runtime;
  TestSupport::TempDataFolder data;
  Engine::LogCapture log;
  DebugConsole* console = nullptr;
};

TEST_F(Console, AnAliasRunsItsCommandWithTheRestOfTheLine) {
  auto& commands = console->Commands();
  EXPECT_TRUE(commands.Run("alias h help"));
  EXPECT_TRUE(commands.Run("h"));
  // The alias h already exists here but is not listed: the list holds the commands alone.
  EXPECT_TRUE(Logged(Engine::LogLevel::Info, "All commands: alias, framerate, help, unalias"));
  EXPECT_TRUE(commands.Run("h framerate"));
  EXPECT_TRUE(Logged(Engine::LogLevel::Info, ":: framerate [framerate:int]\nSets the desired framerate"));
  // The line is echoed as typed, before the alias is replaced.
  EXPECT_TRUE(Logged(Engine::LogLevel::Info, "> h framerate"));
  // Help for an unknown name still returns true, because the help command itself ran; the answer
  // is in the log.
  EXPECT_TRUE(commands.Run("help nothing"));
  EXPECT_TRUE(Logged(Engine::LogLevel::Info, "Unknown command: nothing"));
  EXPECT_TRUE(commands.Run("unalias h"));
  EXPECT_FALSE(commands.Run("h"));
  EXPECT_TRUE(Logged(Engine::LogLevel::Warning, "[Command] Command with alias h does not exist."));
}

TEST_F(Console, ArgumentsThatDoNotParseAreRefused) {
  auto& commands = console->Commands();
  // A refused line leaves the frame rate at -1. "12x" fails although it starts with a number, 0
  // fails although it parses, and the last line lacks its argument.
  for (const char* line : {"framerate abc", "framerate 0", "framerate 12x", "framerate"}) {
    EXPECT_FALSE(commands.Run(line)) << line;
    EXPECT_EQ(Engine::Application::TargetFrameRate(), -1) << line;
  }
  EXPECT_TRUE(commands.Run("framerate 30"));
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
}

TEST_F(Console, ACyclicAliasStopsWithAWarning) {
  auto& commands = console->Commands();
  commands.Run("alias a b");
  commands.Run("alias b a");
  // Each alias expands to the other, so without a limit on the depth this call would not return.
  EXPECT_FALSE(commands.Run("a"));
  EXPECT_FALSE(log.Matching(Engine::LogLevel::Warning, "expands too deeply").empty());
}

TEST_F(Console, SubmittingRunsTheLineAndEmptiesTheField) {
  console->Open();
  console->m_CommandField->SetText("help help");
  console->Submit();
  EXPECT_EQ(console->m_CommandField->GetText(), "");
  EXPECT_TRUE(Logged(Engine::LogLevel::Info, ":: help [command:string=\"\"]\nDisplays help information for a command"));
}

TEST_F(Console, PauseStepAndTimeScale) {
  // Speeding up doubles the scale, from 1 to 2.
  console->SpeedUp();
  EXPECT_EQ(Engine::Time::timeScale, 2);
  console->Step();  // running: nothing to step
  EXPECT_FALSE(console->IsStepping());
  // Pausing sets the engine's scale to 0 but keeps the chosen 2, which comes back when the pause
  // is lifted further down.
  console->TogglePause();
  EXPECT_EQ(Engine::Time::timeScale, 0);
  double before = Engine::Time::time;
  console->Step();
  EXPECT_TRUE(console->IsBlocking());
  console->TogglePause();  // refused while stepping
  // Four frames pass but game time moves for one of them, 2 x 1/60 of a second; after that the
  // console is paused again.
  runtime.RunFrames(4);
  EXPECT_FALSE(console->IsStepping());
  EXPECT_TRUE(console->IsPaused());
  EXPECT_NEAR(Engine::Time::time - before, 2.0 / 60.0, 1e-9);  // one frame at twice the speed
  console->TogglePause();
  EXPECT_EQ(Engine::Time::timeScale, 2);
  console->ResetTime();
  // Six doublings from 1 give 64.
  for (int i = 0; i < 6; ++i) console->SpeedUp();
  EXPECT_EQ(console->TimeScale(), 64);
  console->SpeedUp();  // 128 would not stay below 100
  EXPECT_EQ(console->TimeScale(), 64);
  console->ResetTime();
  console->SlowDown();
  EXPECT_EQ(Engine::Time::timeScale, 0.5);
  console->Open();
  EXPECT_EQ(console->m_TimeScaleText->GetText(), "x0.500");
}

TEST_F(Console, TheFrameStatisticsReadOut) {
  // Slightly more than a second, so that one full measuring period has ended before the figures
  // are read.
  runtime.RunFor(1.1);
  EXPECT_EQ(console->FrameStats().FramesPerSecond, 60);
  EXPECT_NEAR(console->FrameStats().AvgMillisecs, 16.67, 0.01);
  FramerateCounter::Entry entry;
  entry.FramesPerSecond = 7;
  entry.AvgMillisecs = 142.857f;
  // Numbers are padded to two digits before the point, so 7 shows as 07 and 3.5 as 03.50, and the
  // times are rounded to two decimals.
  EXPECT_EQ(DebugConsole::FrameStatsText(entry, 3.5), "07fps 142.86ms 03.50MB");
  EXPECT_GT(DebugConsole::MemoryMegabytes(), 0);
}

TEST_F(Console, TwoScreenshotsInOneSecondGetDistinctNames) {
  std::set<std::string> names;
  // The set drops repeats, so a size of three proves the names differ. No screenshot is taken in
  // between, so the names cannot rely on an earlier file being there.
  for (int i = 0; i < 3; ++i) names.insert(console->NextScreenshotPath().filename().string());
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(console->NextScreenshotPath().parent_path(), data.Path() / "Screenshots");
}

TEST_F(Console, TheLogViewFollowsTheNewestLines) {
  // These lines are logged while the console is closed, so it has to collect them before it is
  // opened.
  for (int i = 0; i < 40; ++i) Engine::Log::Info("line " + std::to_string(i));
  console->Open();
  std::string shown = console->m_LogText->GetText();
  EXPECT_EQ(shown.find("line 7\n"), std::string::npos);
  EXPECT_NE(shown.find("line 8\n"), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 7), "line 39");
}

TEST_F(Console, TheBackQuoteTogglesIt) {
  EXPECT_FALSE(console->IsOpen());
  Engine::EventSystem::Current().KeyDown(Engine::Key::Backquote);
  EXPECT_TRUE(console->IsOpen());
  EXPECT_TRUE(console->m_MainPanel->ActiveSelf());
  Engine::EventSystem::Current().KeyDown(Engine::Key::Backquote);
  EXPECT_FALSE(console->IsOpen());
}

TEST(LogWatch, AWatcherThatThrowsNeverBreaksLogging) {
  int seen = 0;
  // The throwing listener is added before the counting one, so the count also shows that later
  // listeners still get the entry.
  int throwing = Engine::Log::AddListener([](const Engine::LogEntry&) { throw std::runtime_error("watcher"); });
  int counting = Engine::Log::AddListener([&](const Engine::LogEntry&) {
    // Stays at 1: if the nested message reached the listeners again, this one would call itself
    // without end.
    ++seen;
    Engine::Log::Info("from a watcher");  // not passed round again
  });
  Engine::LogCapture capture;
  EXPECT_NO_THROW(Engine::Log::Warning("something odd"));
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "something odd"));
  // Listeners are global, and the counting one refers to a local variable, so both have to go
  // before the test ends.
  Engine::Log::RemoveListener(throwing);
  Engine::Log::RemoveListener(counting);
}

TEST(CommandParserTest, CommandsHelpListAndMacros) {
  // The 2 limits the history: after more commands than that, two remain, with the newest in front.
  Ostrel::CommandParser parser(2, true);
  parser.SetCommand("echo", "echo {text}: Repeat.", [](const std::vector<std::string>& args) {
    std::string out;
    for (auto& a : args) out += (out.empty() ? "" : "|") + a;
    return out;
  });
  // Outer spaces are dropped, the command name ignores case, and the quoted text arrives as one
  // argument.
  EXPECT_EQ(parser.ParseCommand("  ECHO a \"b c\" "), "a|b c");
  EXPECT_EQ(parser.ParseCommand("help"), "help [command]: Get help with a command.");
  EXPECT_EQ(parser.ParseCommand("help nope"), "nope is not a valid command.");
  EXPECT_EQ(parser.ParseCommand("list"), "echo\nhelp\nlist\nmacro\n");
  EXPECT_EQ(parser.ParseCommand("macro hi echo hello there"), "hi => echo hello there");
  // The macro runs its stored line as it stands; the words typed after its name are dropped.
  EXPECT_EQ(parser.ParseCommand("hi ignored"), "hello|there");
  EXPECT_EQ(parser.History().size(), 2u);
  EXPECT_EQ(parser.History().front(), "hi ignored");
  // Running an unknown command throws, whereas asking help about one returns a message.
  EXPECT_THROW(parser.ParseCommand("nope"), Ostrel::CommandNotFound);
  // A built-in name cannot be taken over by a new command.
  EXPECT_THROW(parser.SetCommand("list", "", {}), std::invalid_argument);
  // Macros are found along with commands, so "hi" appears beside "help".
  EXPECT_EQ(parser.FindCommandsStartWith("h"), (std::vector<std::string>{"help", "hi"}));
}

TEST(CommandParserTest, ASelfReferencingMacroStopsWithAWarning) {
  Ostrel::CommandParser parser;
  parser.ParseCommand("macro loop loop");
  Engine::LogCapture capture;
  std::string result = parser.ParseCommand("loop");
  // The failure comes back as the command's result as well as in the log, and nothing is thrown.
  EXPECT_NE(result.find("too deeply"), std::string::npos);
  EXPECT_FALSE(capture.Matching(Engine::LogLevel::Warning, "too deeply").empty());
}

}  // namespace
