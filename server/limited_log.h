// Log lines that a client can cause again and again (failed requests, refused connections, failed
// logins), at most a few a minute per kind: under an attack or a failing database the log stays
// bounded, and one line a minute says how many lines of that kind were left out.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log.h"

namespace VantorServices {

class LimitedLog {
 public:
  using Clock = std::chrono::steady_clock;
  // kind names the lines in the summary: "failed requests".
  LimitedLog(std::string kind, Engine::LogLevel level, int linesPerMinute = 20)
      : kind_(std::move(kind)), level_(level), linesPerMinute_(linesPerMinute) {}
  void Write(std::string_view line);  // as one line: line breaks become spaces

 private:
  std::mutex mutex_;
  std::string kind_;
  Engine::LogLevel level_;
  int linesPerMinute_;
  Clock::time_point windowStart_{};
  int written_ = 0;
  long long leftOut_ = 0;
};

}  // namespace VantorServices
