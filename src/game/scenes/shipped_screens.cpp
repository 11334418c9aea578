/*
 * Fills the registry by handing it to the frontend, decision and interview stage libraries in
 * turn, each of which registers its own screens.
 */
#include "game/scenes/shipped_screens.h"

#include "game/contracts/screen_registry.h"
#include "game/decision_screens/decision_screens.h"
#include "game/frontend/frontend_registration.h"
#include "game/interview_stage/interview_stage_screens.h"

namespace Vantor {

void RegisterShippedScreens(ScreenRegistry& registry) {
  // One line per screen library.
  RegisterFrontendScreens(registry);
  RegisterDecisionScreens(registry);
  RegisterInterviewStageScreens(registry);
}

}  // namespace Vantor
