// TapRelay: raises onTap when the pointer clicks or taps its object (a picture, a backdrop, a shield).
#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/pointer_events.h"

namespace Vantor {

class TapRelay : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  Engine::Event<> onTap;
  void OnPointerClick(const Engine::PointerEvent&) override { onTap.Raise(); }
};

}  // namespace Vantor
