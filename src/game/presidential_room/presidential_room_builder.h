// Builds the briefing room: the president's office (set dressing from the content), the nameplate,
// the speech bubble with the shared next button, the pile of briefing documents, and the highlight
// page of the submission, laid out for the canvas (landscape or portrait).
#pragma once

#include "game/contracts/screen_registry.h"
#include "game/presidential_room/presidential_room_view.h"

namespace Vantor {

PresidentialRoomView* BuildPresidentialRoomView(const ScreenContext& context);

}  // namespace Vantor
