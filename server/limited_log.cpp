#include "limited_log.h"

namespace VantorServices {

void LimitedLog::Write(std::string_view line) {
  std::unique_lock lock(mutex_);
  auto now = Clock::now();
  if (now - windowStart_ >= std::chrono::minutes(1)) {
    if (leftOut_ > 0)
      Engine::Log::Write(level_, std::to_string(leftOut_) + " more " + kind_ + " were left out of the log in the last minute");
    windowStart_ = now;
    written_ = 0;
    leftOut_ = 0;
  }
  if (written_ >= linesPerMinute_) {
    ++leftOut_;
    return;
  }
  ++written_;
  std::string oneLine(line);  // a database's message may span lines
  for (char& c : oneLine)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  Engine::Log::Write(level_, oneLine);
}

}  // namespace VantorServices
