#include "game/scenes/shipped_screens.h"

#include "game/contracts/screen_registry.h"

namespace Vantor {

void RegisterShippedScreens(ScreenRegistry& registry) {
  // One line per screen library, e.g. RegisterInterviewScreens(registry);
  (void)registry;
}

}  // namespace Vantor
