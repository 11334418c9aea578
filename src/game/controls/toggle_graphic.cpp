/*
 * Keeps two graphics in step with a toggle: Start subscribes to its changes, and Refresh copies
 * its current state to both objects, either of which may be unset.
 */
#include "game/controls/toggle_graphic.h"

#include "engine/ui/toggle.h"

namespace Vantor {

void ToggleGraphic::Start() {
  if (!toggle) toggle = GetComponent<Engine::Toggle>();
  if (Engine::Toggle* t = toggle.Get()) changed_ = t->onValueChanged.Scoped([this](bool) { Refresh(); });
  Refresh();
}

void ToggleGraphic::Refresh() {
  Engine::Toggle* t = toggle.Get();
  if (!t) return;
  bool on = t->IsOn();
  if (Engine::Object* graphic = onGraphic.Get()) graphic->SetActive(on);
  if (Engine::Object* graphic = offGraphic.Get()) graphic->SetActive(!on);
}

}  // namespace Vantor
