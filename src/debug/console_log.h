// ConsoleLog: every line the application logs, kept for the console's log view. Watching the log
// never throws into the code that logs.
#pragma once

#include <deque>
#include <string>

#include "engine/log.h"

namespace Brindle::Debugging {

class ConsoleLog {
 public:
  static constexpr size_t VISIBLE_LINES = 32;  // the view follows the newest this many
  static constexpr size_t KEPT_LINES = 2000;   // older lines are dropped

  ConsoleLog();   // starts watching the log
  ~ConsoleLog();  // stops
  ConsoleLog(const ConsoleLog&) = delete;
  ConsoleLog& operator=(const ConsoleLog&) = delete;

  const std::deque<Engine::LogEntry>& Entries() const { return entries_; }
  std::string VisibleText() const;  // the newest VISIBLE_LINES messages, one a line
  bool Changed() const { return changed_; }
  void MarkShown() { changed_ = false; }

 private:
  int listener_ = 0;
  std::deque<Engine::LogEntry> entries_;
  bool changed_ = false;
};

}  // namespace Brindle::Debugging
