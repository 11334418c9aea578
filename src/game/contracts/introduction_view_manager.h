// The introduction stage: president selection, challenge selection and the challenge's report.
// Raises StageEvents::LeaveIntroductionScreen when the player proceeds.
#pragma once

#include "game/contracts/view_manager.h"

namespace Vantor {

class IntroductionViewManager : public ViewManager {
 public:
  // Clears the chosen president and opens the president page (new game, or continue at GameStart).
  virtual void OpenPresidentSelection() = 0;
  // CloseView(): called by the director when the briefing opens; resets the pages.
};

}  // namespace Vantor
