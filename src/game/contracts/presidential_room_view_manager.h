// The presidential room, visited twice: the briefing after the introduction, and the suggestion
// submission with its conclusion after the suggestion screen. Raises
// StageEvents::LeaveBriefingScreen(false) and StageEvents::LeaveSuggestionSubmissionScreen(false).
#pragma once

#include "engine/routine.h"
#include "game/contracts/view_manager.h"

namespace Vantor {

class PresidentialRoomViewManager : public ViewManager {
 public:
  virtual void OpenBriefing() = 0;                      // the greeting and the briefing documents
  virtual Engine::Routine OpenSuggestionSubmission_CR() = 0;  // the return visit; ends once it is shown
  virtual void SetDress() = 0;                          // dresses the room for the current president
  // CloseView(): hides the room and resets it.
};

}  // namespace Vantor
