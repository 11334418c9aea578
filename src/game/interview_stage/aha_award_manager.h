// AhaAwardManager: the key-finding pop-up and the findings notepad. Opening the pop-up stops the
// voice, shows the finding, completes the moment's tracker and plays the chime of the interview's
// finding count (chime01, 02, 03); the proceed button closes it. The trackers are indexed by the
// interview's current moment; an index outside them is ignored with a warning.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/interview/interview_rule_ports.h"
#include "game/interview_stage/aha_visual_tracker.h"
#include "text_audio/localized_text.h"

namespace Vantor {

class RuntimeInterview;

class AhaAwardManager : public Engine::Component, public IAhaAwardManager {
 public:
  Engine::Weak<Engine::Animator> animator;  // the pop-up's; the one on the same object when not set
  std::vector<Engine::Weak<AhaVisualTracker>> visualKeyFindings;  // one per interview moment
  Engine::Weak<Brindle::LocalizedText> displayText;
  Engine::Weak<Brindle::LocalizedText> awardHeaderKey;
  Engine::Weak<Engine::Button> proceedButton;  // its click closes the pop-up
  std::vector<Engine::Weak<Engine::Image>> meterPips;  // optional: this interview's findings, lit in order
  ISoundEffects* soundEffects = nullptr;       // the audio manager when not set

  std::string popupInt = "Popup";  // 0 closed, 1 opening, 2 finding shown
  std::string keyFindingsInt = "KeyFindings";
  std::string proceedButtonBool = "ProceedButton";
  std::string ahaMeterLayer = "AhaMeter";
  std::string proceedButtonLayer = "ProceedButton";
  std::string baseLayer = "Base Layer", findingPaperLayer = "FindingPaper", resolutionLayer = "Resolution";
  std::string ahaMoment1FoundSFXId = "chime01", ahaMoment2FoundSFXId = "chime02", ahaMoment3FoundSFXId = "chime03";

  Engine::Routine PrepareNotesAnimation(RuntimeInterview* interview) override;        // pencil to the moment
  Engine::Routine FirstProgressNotesAnimation(RuntimeInterview* interview) override;  // first mark
  void Open(const std::string& displayText, const std::string& headerKey, RuntimeInterview* interview) override;
  void Close();  // the proceed button: raises OnClose once, then plays the dismiss sequence
  Engine::Event<>& OnClose() override { return onClose; }
  void ClearEvent() { onClose.Clear(); }
  void PlayAhaMomentDiscoveredSFX(RuntimeInterview* interview);

  bool IsShowing() const { return showing_; }  // from Open until Close
  // The tracker of a moment index; null (with a warning) outside the notepad.
  AhaVisualTracker* TrackerAt(int index) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Runs a sequence with the game's input blocker up (and its extra buffer), when there is a game manager.
  static Engine::Routine Blocked(Engine::Routine sequence);
  Engine::Routine FoundSequence(RuntimeInterview* interview);
  Engine::Routine DismissSequence(RuntimeInterview* interview);
  ISoundEffects& Sounds() const;
  void LightPips(int count);

  Engine::Event<> onClose;
  Engine::Subscription proceedClick_;
  RuntimeInterview* shownFor_ = nullptr;
  bool showing_ = false;
};

}  // namespace Vantor
