#include "engine/ui/button.h"

namespace Engine {

void Button::Press() {
  if (IsActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(const PointerEvent& event) {
  if (event.button == PointerButton::Left && !PointOnOwnLink(event.position)) Press();
}

}  // namespace Engine
