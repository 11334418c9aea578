// The interview view of the game scene: the contact list and the hand-over to the interview scene.
// On confirm it calls VantorGameManager::InterviewSelected(index) and GameDirector::GoToInterview().
#pragma once

#include "game/contracts/view_manager.h"

namespace Vantor {

class InterviewViewManager : public ViewManager {
 public:
  // Fills the list from the active challenge and shows it (input blocked while it animates).
  virtual void OpenInterviewContactList() = 0;
  // Hides the list and clears its selection while the interview scene runs.
  virtual void SetForInterview() = 0;
  // CloseView(): hides the list and the interview setting (the suggestion stage opens).
};

}  // namespace Vantor
