// The suggestion selection: the decision question, the carousel of suggestions with their findings,
// the president's help. Raises StageEvents::LeaveSuggestionsScreen on confirm.
#pragma once

#include "engine/routine.h"
#include "game/contracts/view_manager.h"

namespace Vantor {

class SuggestionViewManager : public ViewManager {
 public:
  virtual void OpenSuggestionView() = 0;         // builds the pages for the challenge and shows the overview
  virtual Engine::Routine CloseView_CR() = 0;    // CloseView(), then waits for the hide animation
  // CloseView(): hides the screen at once.
};

}  // namespace Vantor
