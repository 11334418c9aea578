// Stand-in screens for the five views of the game scene, the certificate, the interview scene, the
// title and the loader: each shows a titled panel with the button(s) a player needs to move on and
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
void BuildFrontEnd(const ScreenContext& context);        // the title with new game and continue
void BuildLoader(const ScreenContext& context);          // the "Loader" UI root of the core scene

}  // namespace Vantor::Placeholders
