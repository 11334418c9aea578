#include "game/scenes/shipped_screens.h"

#include "game/contracts/screen_registry.h"
#include "game/decision_screens/decision_screens.h"
#include "game/frontend/frontend_registration.h"

namespace Vantor {

void RegisterShippedScreens(ScreenRegistry& registry) {
  // One line per screen library, e.g. RegisterInterviewScreens(registry);
  RegisterFrontendScreens(registry);
  RegisterDecisionScreens(registry);
}

}  // namespace Vantor
