// Builds the interview scene's part: the "Interview" screen (character, banners, reply, three choice
// slots, the four presentations), the findings notepad and award pop-up, and the game's interview
// controller wired to them. Laid out for landscape or portrait, and again when the window turns.
#pragma once

namespace Vantor {

struct ScreenContext;
class VantorInterviewController;

// Builds the part under the context's canvas; returns the controller.
VantorInterviewController* BuildInterviewScreen(const ScreenContext& context);

}  // namespace Vantor
