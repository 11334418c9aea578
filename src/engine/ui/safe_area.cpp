/*
 * Insets are divided by the display scale before the margins are added, so both are in the same
 * units.
 */
#include "engine/ui/safe_area.h"

#include "engine/render/display.h"

namespace Engine {

void SafeArea::Apply() {
  Object* self = GetObject();
  if (!self) return;
  Insets in = Display::SafeAreaInsets();
  float s = Display::Scale();
  self->Transform().Stretch(in.left / s + marginLeft, in.top / s + marginTop, in.right / s + marginRight,
                            in.bottom / s + marginBottom);
}

}  // namespace Engine
