#include "debug/console_modules.h"

#include <charconv>

namespace Brindle::Debugging {

namespace {
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}
}  // namespace

void ConsoleStats::Add(const std::string& key, int64_t amount) {
  int64_t current = 0;
  if (auto it = values_.find(key); it != values_.end()) {
    const std::string& text = it->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), current);
    if (error != std::errc() || end != text.data() + text.size()) current = 0;
  }
  values_[key] = std::to_string(current + amount);
}

std::string ConsoleStats::KeysText() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values_) keys.push_back(key);
  return Joined(keys);
}

std::string ConsoleStats::ValuesText() const {
  std::vector<std::string> values;
  for (const auto& [key, value] : values_) values.push_back(value);
  return Joined(values);
}

std::string DebugTextRenderer::Render() const { return Joined(lines_); }

}  // namespace Brindle::Debugging
