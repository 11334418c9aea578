// Builds the interview view of the game scene: the setting mount, the contact list with four cards
// and its confirm button, laid out for landscape or portrait and again when the window turns.
#pragma once

namespace Vantor {

struct ScreenContext;
class VantorInterviewViewManager;

VantorInterviewViewManager* BuildInterviewView(const ScreenContext& context);

}  // namespace Vantor
