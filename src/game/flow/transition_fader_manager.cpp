/*
 * Shows the input blocker by counting holders and switches the fader separately. InputBlockerHold
 * adds one holder when built and releases it when destroyed, through a weak reference, so it may
 * outlive the manager.
 */
#include "game/flow/transition_fader_manager.h"

#include "engine/anim/animator.h"

namespace Vantor {

void TransitionFaderManager::SetInputBlockerActive(bool active) {
  // Two overlapping holds count 1, 2, then 1, 0 as they end; the blocker hides at 0.
  if (active) ++holders_;
  else if (holders_ > 0) --holders_;
  Apply();
}

void TransitionFaderManager::SetFader(bool active) {
  if (Engine::Animator* animator = animatorPrimary.Get()) animator->SetBool(activeBool, active);
}

void TransitionFaderManager::Apply() {
  if (Engine::Object* blocker = inputBlocker.Get()) blocker->SetActive(holders_ > 0);
}

InputBlockerHold::InputBlockerHold(Engine::Weak<TransitionFaderManager> fader) : fader_(std::move(fader)) {
  if (TransitionFaderManager* f = fader_.Get()) f->SetInputBlockerActive(true);
}

InputBlockerHold::~InputBlockerHold() {
  if (TransitionFaderManager* f = fader_.Get()) f->SetInputBlockerActive(false);
}

}  // namespace Vantor
