// Button: raises onClick when clicked, tapped, or activated with Enter or Space while focused.
#pragma once

#include "engine/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void Press();  // what a click does: raises onClick when the button is interactable
  void OnPointerClick(const PointerEvent& event) override;
  void OnSubmit() override { Press(); }
};

}  // namespace Engine
