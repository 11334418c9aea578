// What the developer console shows of the game beside its own read-outs: statistics reported by
// registered modules, and text drawn by registered debug objects. The game registers what it wants
// watched and unregisters it before it goes (the console keeps plain pointers).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Brindle::Debugging {

// Named values a module reports at each statistics refresh, shown as two columns.
class ConsoleStats {
 public:
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  // Adds to an integer statistic (from 0 when absent or not a number).
  void Add(const std::string& key, int64_t amount);
  void Clear() { values_.clear(); }
  const std::map<std::string, std::string>& Values() const { return values_; }  // by key
  std::string KeysText() const;    // one key a line, in key order
  std::string ValuesText() const;  // the values in the same order

 private:
  std::map<std::string, std::string> values_;
};

// A part of the game the console watches: told when the console pauses it or changes the time
// scale, and asked for its statistics.
class IConsoleModule {
 public:
  virtual ~IConsoleModule() = default;
  virtual bool Paused() const = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void ReportStats(ConsoleStats& stats) = 0;
  virtual void OnTimeScaleChanged(float timeScale) = 0;
};

// Collects the lines the debug objects write during one update, then shows them.
class DebugTextRenderer {
 public:
  void Clear() { lines_.clear(); }
  void Line(std::string text) { lines_.push_back(std::move(text)); }
  std::string Render() const;  // the lines joined by line feeds
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// An object that writes its state into the console's debug-object panel on each update.
class IConsoleDebugObject {
 public:
  virtual ~IConsoleDebugObject() = default;
  virtual void RenderDebugText(DebugTextRenderer& renderer) = 0;
};

}  // namespace Brindle::Debugging
