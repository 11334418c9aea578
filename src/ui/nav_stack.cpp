/*
 * Keeps the current state in its own slot between two stacks whose most recent entry is last. Back
 * and forward hand the current state from one stack to the other, while a push drops the forward
 * branch.
 */
#include "ui/nav_stack.h"

#include "engine/log.h"
#include "ui/ui_errors.h"

namespace Tessary {

std::string NavStack::LimitMessage(uint16_t limit) {
  return "You have exceeded the limit (`" + std::to_string(limit) +
         "') of the UIMgr NavStack. Please ensure that you are periodically clearing the state when you've "
         "returned to a Reset point in your UI navigation.";
}

void NavStack::SetLimit(uint16_t limit, LimitMode mode) {
  m_limit = limit;
  m_mode = mode;
}

void NavStack::Push(const std::optional<ScreenState>& state) {
  if (!state) return;
  if (m_current) m_backStack.push_back(*m_current);
  else m_home = state;
  m_current = state;
  m_forwardStack.clear();
  // The limit counts back entries and leaves out the current state: with a limit of 2, three
  // pushes fit and the fourth triggers the mode.
  if (m_backStack.size() <= m_limit) return;
  switch (m_mode) {
    case LimitMode::Error:
      throw StackOverflowException(LimitMessage(m_limit));
    case LimitMode::Warn:
      Engine::Log::Warning(LimitMessage(m_limit), "UIMgr");
      break;
    case LimitMode::Overwrite:
      // Home follows the entry about to fall off. With limit 2, pushing A to D leaves Home at A
      // and B, C behind; pushing E moves Home to B.
      m_home = m_backStack.front();
      m_backStack.erase(m_backStack.begin());
      break;
  }
}

void NavStack::Overwrite(const std::optional<ScreenState>& state) {
  m_current = state;
  m_forwardStack.clear();
}

void NavStack::Back() {
  if (m_backStack.empty()) return;
  if (m_current) m_forwardStack.push_back(*m_current);
  m_current = m_backStack.back();
  m_backStack.pop_back();
}

void NavStack::Forward() {
  if (m_forwardStack.empty()) return;
  if (m_current) m_backStack.push_back(*m_current);
  m_current = m_forwardStack.back();
  m_forwardStack.pop_back();
}

void NavStack::Clear() {
  m_backStack.clear();
  m_forwardStack.clear();
  m_home.reset();
  m_current.reset();
}

}  // namespace Tessary
