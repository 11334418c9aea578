/*
 * Runs a screen's opening and closing as one replaceable routine. Each call to StartTransition
 * raises transition_, replaces the running TransitionCR and leaves a completion step that enables
 * the component again and, after a close that is still current, hides the object through the base
 * class.
 */
#include "ui/ui_animated.h"

namespace Tessary {

namespace {
const std::string kOpen = UIAnimated::DEFAULT_OPEN;
const std::string kClosed = UIAnimated::DEFAULT_CLOSED;
const std::string kIsOpen = UIAnimated::DEFAULT_ISOPEN;
}  // namespace

const std::string& UIAnimated::StateOpen() const { return m_useDefaultNames ? kOpen : m_stateOpen; }
const std::string& UIAnimated::StateClosed() const { return m_useDefaultNames ? kClosed : m_stateClosed; }
const std::string& UIAnimated::BoolIsOpen() const { return m_useDefaultNames ? kIsOpen : m_boolIsOpen; }

void UIAnimated::HandleInitialize() {
  auto* animator = m_animator.Get();
  auto* object = GetObject();
  if (animator && object && object->ActiveInHierarchy()) animator->Play(StateClosed(), 0, 0);
}

void UIAnimated::HandleOpen() {
  UIBase::HandleOpen();
  StartTransition(true);
}

void UIAnimated::HandleClose() {
  // Clears just the flag; the object stays active because its animator must still play the
  // closing.
  SetIsOpen(false);
  StartTransition(false);
}

void UIAnimated::StartTransition(bool open) {
  // With a close as 2 and a reopening as 3, the step left by 2 finds 3 in transition_ and skips
  // the hiding.
  int id = ++transition_;
  m_routine.Replace(*this, TransitionCR(open));
  Engine::Weak<UIAnimated> self = this;
  m_routine.OnDone([self, id, open](bool) {
    auto* screen = self.Get();
    if (!screen) return;
    screen->SetEnabled(true);
    // A close that a newer opening replaced must not hide the screen again.
    if (!open && id == screen->transition_) screen->UIBase::HandleClose();
  });
}

Engine::Routine UIAnimated::TransitionCR(bool open) {
  auto* animator = m_animator.Get();
  if (!animator) co_return;
  animator->SetBool(BoolIsOpen(), open);
  SetEnabled(false);
  std::string state = open ? StateOpen() : StateClosed();
  // An animator destroyed during the wait ends it, so the component does not stay disabled.
  Engine::Weak<Engine::Animator> watched = animator;
  // A named wait: g++ 12 frees a temporary wait whose condition holds a string twice.
  Engine::Until reached([watched, state] { return !watched || watched->IsInState(0, state); });
  co_await reached;
}

}  // namespace Tessary
