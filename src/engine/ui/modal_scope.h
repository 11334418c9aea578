// ModalScope: on a dialog, keeps keyboard focus among the dialog's own controls while it is shown,
// and says how Escape (or the phone's back key) closes it.
#pragma once

#include <functional>

#include "engine/object.h"
#include "engine/ui/button.h"

namespace Engine {

// While its object is active, Tab and the arrow keys move only through the controls below it; when
// several are shown, the one drawn last (the topmost dialog) wins. Escape runs the topmost scope's
// close action; a scope without one is not closed by Escape (a dialog that demands an answer).
class ModalScope : public Component {
 public:
  std::function<void()> close;

  // Escape presses this button (the dialog's cancel, close or back) while it is shown and enabled.
  void CloseWith(Button* button) {
    Weak<Button> weak(button);
    close = [weak] {
      if (Button* b = weak.Get(); b && b->GetObject()->ActiveInHierarchy()) b->Press();
    };
  }
};

}  // namespace Engine
