// The static "done" events of the game screens, in one place. Screens raise them; only the game
// director (GameDirector) listens, and it ignores an event that does not belong to the current stage,
// so a double press cannot skip a stage.
#pragma once

#include "engine/event.h"

namespace Vantor {

struct StageEvents {
  // The introduction's proceed button: president, challenge and report are done.
  static inline Engine::Event<> LeaveIntroductionScreen;
  // The briefing's last document: raised with false (the argument is kept for the shape of the call).
  static inline Engine::Event<bool> LeaveBriefingScreen;
  // The suggestion screen's confirm button: the suggestion is chosen.
  static inline Engine::Event<> LeaveSuggestionsScreen;
  // The conclusion's next button after the submission: raised with false.
  static inline Engine::Event<bool> LeaveSuggestionSubmissionScreen;
  // The certificate closed: back to the results.
  static inline Engine::Event<> CloseCertificate;
};

}  // namespace Vantor
