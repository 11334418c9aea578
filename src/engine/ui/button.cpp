/*
 * Narrows pointer clicks down to plain left ones, then shares Press with keyboard submit, which
 * raises onClick only while active and interactable.
 */
#include "engine/ui/button.h"

#include "engine/ui/gestures.h"

namespace Engine {

void Button::Press() {
  if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(const PointerEvent& event) {
  if (event.button != PointerButton::Left || PointOnOwnLink(event.position)) return;
  if (auto* hold = GetComponent<LongPressRecognizer>(); hold && hold->FiredThisPress()) return;  // a hold, not a click
  Press();
}

}  // namespace Engine
