/*
 * Passes each log line to the registered listeners and then to one destination: the innermost
 * active capture or, without one, standard error. The minimum level applies only to standard
 * error. Captures form a stack linked through previous_, with activeCapture as its top.
 */
#include "engine/log.h"

#include <cstdio>

#include "engine/object.h"

namespace Engine {

namespace {
LogCapture* activeCapture = nullptr;
struct Listener {
  int id;
  std::function<void(const LogEntry&)> watch;
};
// A function-local static exists from its first use, so listeners can be added even during static
// initialization.
std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}
int nextListenerId = 1;
bool notifying = false;

void Notify(const LogEntry& entry) {
  if (notifying || Listeners().empty()) return;
  notifying = true;
  std::vector<Listener> current = Listeners();  // a listener may add or remove listeners
  // A listener removed during this loop still gets this entry from the copy; one added gets the
  // next line.
  for (auto& listener : current) {
    try {
      listener.watch(entry);
    } catch (...) {
      // Logging never fails because of a watcher.
    }
  }
  notifying = false;
}
LogLevel minimumLevel = LogLevel::Info;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

LogContext::LogContext(const Object* object) : name(object ? object->Name() : "") {}
// A component not attached to an object gives an empty name, like a null pointer.
LogContext::LogContext(const Component* component)
    : name(component && component->GetObject() ? component->GetObject()->Name() : "") {}

namespace Log {
void Write(LogLevel level, std::string_view message, const LogContext& context) {
  Notify({level, std::string(message), context.name});
  if (activeCapture) {
    // Only the innermost capture receives the line, whatever its level.
    activeCapture->entries_.push_back({level, std::string(message), context.name});
    return;
  }
  if (level < minimumLevel) return;
  // The precision argument bounds the read, because a string_view need not end in a null
  // character.
  if (context.name.empty())
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
  else
    std::fprintf(stderr, "[%s] (%s) %.*s\n", LevelName(level), context.name.c_str(), int(message.size()),
                 message.data());
}
void Info(std::string_view message, const LogContext& context) { Write(LogLevel::Info, message, context); }
void Warning(std::string_view message, const LogContext& context) { Write(LogLevel::Warning, message, context); }
void Error(std::string_view message, const LogContext& context) { Write(LogLevel::Error, message, context); }
void SetMinimumLevel(LogLevel level) { minimumLevel = level; }
int AddListener(std::function<void(const LogEntry&)> listener) {
  // Ids count up from 1 and are not reused, so a stale id cannot remove a newer listener.
  Listeners().push_back({nextListenerId, std::move(listener)});
  return nextListenerId++;
}
void RemoveListener(int id) {
  std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}
}  // namespace Log

LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }
// Relies on captures ending in the reverse order of their creation, as local variables do.
LogCapture::~LogCapture() { activeCapture = previous_; }

std::vector<LogEntry> LogCapture::Matching(LogLevel level, std::string_view text) const {
  std::vector<LogEntry> out;
  // An empty text is found in every message, so the default argument filters by level alone.
  for (const auto& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) out.push_back(e);
  return out;
}

}  // namespace Engine
