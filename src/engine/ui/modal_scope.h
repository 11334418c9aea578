// ModalScope: on a dialog, keeps keyboard focus among the dialog's own controls while it is shown.
#pragma once

#include "engine/object.h"

namespace Engine {

// While its object is active, Tab and the arrow keys move only through the controls below it; when
// several are shown, the one drawn last (the topmost dialog) wins.
class ModalScope : public Component {};

}  // namespace Engine
