// NavStack: a browser-like history of screen states with back, forward and home, and a length limit
// with three behaviours when it is exceeded (see LimitMode).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/screen_state.h"

namespace Tessary {

// What a push does when the back stack grows past the limit.
enum class LimitMode { Error = 0, Warn = 1, Overwrite = 2 };

class NavStack {
 public:
  // The text raised or logged when the back stack outgrows limit.
  static std::string LimitMessage(uint16_t limit);

  const std::optional<ScreenState>& Home() const { return m_home; }
  const std::optional<ScreenState>& Current() const { return m_current; }
  bool CanGoBack() const { return !m_backStack.empty(); }
  bool CanGoForward() const { return !m_forwardStack.empty(); }
  bool CanGoHome() const { return m_home.has_value(); }
  size_t BackCount() const { return m_backStack.size(); }
  size_t ForwardCount() const { return m_forwardStack.size(); }

  void SetLimit(uint16_t limit, LimitMode mode);
  // Makes state current (the old current goes on the back stack, or state becomes Home on an empty
  // history) and empties the forward stack; then applies the limit. Error mode throws
  // StackOverflowException after the push took effect. A missing state is ignored.
  void Push(const std::optional<ScreenState>& state);
  // Replaces the current state and empties the forward stack; Home and the back stack stay.
  void Overwrite(const std::optional<ScreenState>& state);
  void Back();     // to the previous state, when there is one
  void Forward();  // to the state left by the last Back, when there is one
  void Clear();    // no states at all

 private:
  std::optional<ScreenState> m_home;
  std::optional<ScreenState> m_current;
  std::vector<ScreenState> m_backStack;     // most recent last
  std::vector<ScreenState> m_forwardStack;  // most recent last
  uint16_t m_limit = 50;
  LimitMode m_mode = LimitMode::Error;
};

}  // namespace Tessary
