// What the challenge's interview rules ask of the screens and managers around them: the findings
// tracker and pop-up, the interviewee banner, the interview screen's reply voice, the English text of
// a key and the sound effects. The screens and managers implement these and plug in unchanged.
#pragma once

#include <string>

#include "content/content_records.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "interview/halden/interview_presentation.h"

namespace Vantor {

class RuntimeInterview;

// The findings tracker and the key-finding pop-up.
class IAhaAwardManager {
 public:
  virtual ~IAhaAwardManager() = default;
  virtual Engine::Routine PrepareNotesAnimation(RuntimeInterview* interview) = 0;        // pencil to the moment
  virtual Engine::Routine FirstProgressNotesAnimation(RuntimeInterview* interview) = 0;  // first mark
  // Shows the pop-up for a finding (its body key) under a header key.
  virtual void Open(const std::string& displayText, const std::string& headerKey, RuntimeInterview* interview) = 0;
  virtual Engine::Event<>& OnClose() = 0;  // raised once when the player dismisses the pop-up
};

// The interviewee banner and the alternate-location display.
class ICharacterCanvasController {
 public:
  virtual ~ICharacterCanvasController() = default;
  virtual void SetAlternateLocationActive(bool isActive, const std::string& locationKey) = 0;
  virtual void SetIntervieweeBanner(const CharacterData& characterData) = 0;
};

// The game's interview screen: the engine's screen plus the reply's voice-over.
class IVantorInterviewUI : public Halden::IInterviewScreen {
 public:
  // Sets the reply voice's key suffix and switches its lookup to the with-prefix-and-suffix form.
  virtual void SetVOSuffix(const std::string& suffix) = 0;
};

// The English text of a localization key, whatever language is shown.
class IEnglishText {
 public:
  virtual ~IEnglishText() = default;
  virtual std::string GetEnglish(const std::string& key) const = 0;
};

// Sound effects by id.
class ISoundEffects {
 public:
  virtual ~ISoundEffects() = default;
  virtual void PlaySFXById(const std::string& id) = 0;
};

}  // namespace Vantor
