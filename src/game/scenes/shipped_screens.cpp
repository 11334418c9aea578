#include "game/scenes/shipped_screens.h"

#include "game/contracts/screen_registry.h"
#include "game/interview_stage/interview_stage_screens.h"

namespace Vantor {

void RegisterShippedScreens(ScreenRegistry& registry) {
  // One line per screen library, e.g. RegisterInterviewScreens(registry);
  RegisterInterviewStageScreens(registry);
}

}  // namespace Vantor
