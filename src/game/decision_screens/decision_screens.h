// Registers the introduction, briefing room, suggestion and results views and the certificate with
// the screen registry, so the game scene is built with them.
#pragma once

#include "game/contracts/screen_registry.h"

namespace Vantor {

void RegisterDecisionScreens(ScreenRegistry& registry);

}  // namespace Vantor
