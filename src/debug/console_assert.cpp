#include "debug/console_assert.h"

#include <map>

#include "engine/log.h"

namespace Brindle::Debugging {

namespace {
constexpr const char* LOG_CONTEXT = "Assert";
constexpr std::string_view ROUTINE_FAILED = "A routine failed: ";  // how the engine logs an uncaught exception

struct State {
  std::set<std::string> ignored;
  std::map<int, Assert::BreakListener> listeners;
  int nextId = 1;
  bool broken = false;
  int logWatch = 0;  // the log listener's id; 0 while not watching
};

State& Facility() {
  static State state;
  return state;
}

// "void Vantor::Stage::Open(int)" -> "Vantor::Stage::Open"
std::string TypeAndMethod(std::string_view function) {
  size_t open = function.find('(');
  std::string_view head = function.substr(0, open);
  size_t space = head.rfind(' ');
  return std::string(space == std::string_view::npos ? head : head.substr(space + 1));
}
}  // namespace

std::string Assert::Location(const CodePlace& at) {
  std::string where = TypeAndMethod(at.function_name());
  if (at.line() == 0) return where;
  return where + " @ " + std::to_string(at.line()) + "(" + std::to_string(at.column()) + ")";
}

void Assert::True(bool condition, std::string_view message, CodePlace at) {
  WatchLog();
  if (!condition) Report(Location(at), "True", message, true);
}

void Assert::False(bool condition, std::string_view message, CodePlace at) {
  WatchLog();
  if (condition) Report(Location(at), "False", message, true);
}

void Assert::NotEmpty(std::string_view text, std::string_view message, CodePlace at) {
  WatchLog();
  if (text.empty()) Report(Location(at), "NotEmpty", message, true);
}

void Assert::Fail(std::string_view message, std::initializer_list<std::string> arguments, CodePlace at) {
  WatchLog();
  std::string text(message);
  int index = 0;
  for (const std::string& argument : arguments) {
    std::string mark = "{" + std::to_string(index++) + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + argument.size()))
      text.replace(at, mark.size(), argument);
  }
  Report(Location(at), "Fail", text, true);
}

void Assert::Report(const std::string& location, const std::string& condition, std::string_view message, bool raise) {
  std::string text = "Location: " + location + "\nCondition: " + condition;
  if (!message.empty()) text += "\n\n" + std::string(message);
  Engine::Log::Warning(text, LOG_CONTEXT);
  State& state = Facility();
  if (state.ignored.count(location)) return;
  state.broken = true;
  auto listeners = state.listeners;  // a listener may remove itself
  for (auto& [id, listener] : listeners)
    if (listener && listener(text, location) == ErrorResult::IgnoreAll) state.ignored.insert(location);
  if (raise) throw AssertionError(std::string(ASSERT_PREFIX) + " " + text);
}

void Assert::WatchLog() {
  State& state = Facility();
  if (state.logWatch) return;
  state.logWatch = Engine::Log::AddListener([](const Engine::LogEntry& entry) {
    if (entry.level != Engine::LogLevel::Error || entry.message.rfind(ROUTINE_FAILED, 0) != 0) return;
    std::string error = entry.message.substr(ROUTINE_FAILED.size());
    if (error.rfind(ASSERT_PREFIX, 0) == 0) return;  // already reported where it failed
    Report(entry.context, "Fail", "Uncaught Error: " + error + "\nat " + entry.context, false);
  });
}

int Assert::AddBreakListener(BreakListener listener) {
  State& state = Facility();
  state.listeners[state.nextId] = std::move(listener);
  return state.nextId++;
}

void Assert::RemoveBreakListener(int id) { Facility().listeners.erase(id); }

bool Assert::IsBroken() { return Facility().broken; }

void Assert::Ignore(const std::string& location) { Facility().ignored.insert(location); }

void Assert::Reset() {
  State& state = Facility();
  if (state.logWatch) Engine::Log::RemoveListener(state.logWatch);
  state.logWatch = 0;
  state.ignored.clear();
  state.broken = false;
}

}  // namespace Brindle::Debugging
