#include "game/scenes/shipped_screens.h"

#include "game/contracts/screen_registry.h"
#include "game/decision_screens/decision_screens.h"

namespace Vantor {

void RegisterShippedScreens(ScreenRegistry& registry) {
  // One line per screen library, e.g. RegisterInterviewScreens(registry);
  RegisterDecisionScreens(registry);
}

}  // namespace Vantor
