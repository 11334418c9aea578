// Logging with levels and a context, and capture of log lines for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;
class Component;

// How serious a log line is.
enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// What a log line is about: an object, a component, or a plain name.
struct LogContext {
  std::string name;  // empty when the line has no context
  LogContext() = default;
  LogContext(const char* text) : name(text ? text : "") {}
  LogContext(std::string text) : name(std::move(text)) {}
  LogContext(std::string_view text) : name(text) {}
  LogContext(const Object* object);
  LogContext(const Component* component);
};

// One line as it was logged.
struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;
};

// The platform log. Lines go to standard error unless a capture is active.
namespace Log {
void Info(std::string_view message, const LogContext& context = {});     // information
void Warning(std::string_view message, const LogContext& context = {});  // something odd, recovered
void Error(std::string_view message, const LogContext& context = {});    // something failed
void Write(LogLevel level, std::string_view message, const LogContext& context = {});
void SetMinimumLevel(LogLevel level);  // lines below this level are dropped from standard error
// Watches every line (also captured ones); returns an id for RemoveListener. A listener that throws
// is ignored for that line, and lines a listener logs itself are not passed to the listeners again.
int AddListener(std::function<void(const LogEntry&)> listener);
void RemoveListener(int id);
}  // namespace Log

// While alive, collects every log line instead of printing it (nested captures stack).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Entries of the given level whose message contains the text.
  std::vector<LogEntry> Matching(LogLevel level, std::string_view text = {}) const;
  bool Contains(LogLevel level, std::string_view text) const { return !Matching(level, text).empty(); }
  void Clear() { entries_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view, const LogContext&);
  std::vector<LogEntry> entries_;
  LogCapture* previous_;
};

}  // namespace Engine
