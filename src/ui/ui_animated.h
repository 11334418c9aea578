// UIAnimated: a managed screen that opens and closes through animator states. Opening sets the
// animator's "IsOpen" bool and waits for the "Open" state; closing clears it and waits for "Closed",
// then hides the object. The component stays disabled while a transition runs.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/routine.h"
#include "ui/ui_base.h"

namespace Tessary {

class UIAnimated : public UIBase {
 public:
  static constexpr const char* DEFAULT_OPEN = "Open";
  static constexpr const char* DEFAULT_CLOSED = "Closed";
  static constexpr const char* DEFAULT_ISOPEN = "IsOpen";

  Engine::Weak<Engine::Animator> m_animator;  // optional: without one the screen opens and closes at once
  bool m_useDefaultNames = true;              // use the three constants instead of the fields below
  std::string m_stateOpen = DEFAULT_OPEN;
  std::string m_stateClosed = DEFAULT_CLOSED;
  std::string m_boolIsOpen = DEFAULT_ISOPEN;

  bool IsTransitioning() const { return m_routine.IsRunning(); }

 protected:
  void HandleInitialize() override;  // starts the animator in the closed state
  void HandleOpen() override;
  void HandleClose() override;

 private:
  const std::string& StateOpen() const;
  const std::string& StateClosed() const;
  const std::string& BoolIsOpen() const;
  Engine::Routine TransitionCR(bool open);
  void StartTransition(bool open);
  Engine::RoutineHandle m_routine;
  int transition_ = 0;  // counts transitions, so a superseded one does not finish
};

}  // namespace Tessary
