// Stand-in screens for the five views of the game scene, the certificate and the interview scene: each shows a titled panel with the button(s) a player needs to move on and
// raises the same events as the real screen, so the whole flow plays before the real screens exist.
// The scene builders use one only while no real screen is registered (see screen_registry.h).
#pragma once

#include "game/contracts/screen_registry.h"

namespace Engine {
class Object;
}

namespace Vantor::Placeholders {

ViewManager* BuildView(GameView view, const ScreenContext& context);
void BuildCertificate(const ScreenContext& context);     // the "Certificate" UI root of the game scene
void BuildInterviewScreen(const ScreenContext& context); // the interview scene: one goodbye button

}  // namespace Vantor::Placeholders
