// Registers every real screen of the game with the screen registry. Each screen library adds one
// call to its own Register...Screens function in shipped_screens.cpp.
#pragma once

namespace Vantor {

class ScreenRegistry;

void RegisterShippedScreens(ScreenRegistry& registry);

}  // namespace Vantor
