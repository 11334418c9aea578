/*
 * Collects log entries through a listener into a bounded queue, from which the newest messages are
 * joined into text.
 */
#include "debug/console_log.h"

namespace Brindle::Debugging {

ConsoleLog::ConsoleLog() {
  listener_ = Engine::Log::AddListener([this](const Engine::LogEntry& entry) {
    entries_.push_back(entry);
    if (entries_.size() > KEPT_LINES) entries_.pop_front();
    changed_ = true;
  });
}

// The listener captures this, so it must go before the entries do.
ConsoleLog::~ConsoleLog() { Engine::Log::RemoveListener(listener_); }

std::string ConsoleLog::VisibleText() const {
  std::string text;
  size_t first = entries_.size() > VISIBLE_LINES ? entries_.size() - VISIBLE_LINES : 0;
  for (size_t i = first; i < entries_.size(); ++i) {
    if (!text.empty()) text += '\n';
    text += entries_[i].message;
  }
  return text;
}

}  // namespace Brindle::Debugging
