// Builds the in-game menu (see ingame_menu.h) into a canvas of the game scene: the corner button,
// inside the margins, and the hidden card. Laid out again when the window is resized or turned.
#pragma once

#include "game/contracts/screen_registry.h"

namespace Vantor {

class InGameMenu;

InGameMenu* BuildInGameMenu(const ScreenContext& context);

}  // namespace Vantor
