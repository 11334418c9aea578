// SuggestionView: the suggestion screen on one animator. The overview shows the decision question
// and the suggestions; then a carousel of papers, one per suggestion, lists the findings discovered
// for the one shown (or the no-findings page), with the president's help beside it. Confirming
// records the suggestion shown, the "DeepThinker" statistic, and raises LeaveSuggestionsScreen
// once. The carousel wraps around however many suggestions the challenge has and ignores presses
// while it turns.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/contracts/suggestion_view_manager.h"
#include "game/suggestions/findings.h"
#include "game/suggestions/suggestion_parts.h"
#include "game/suggestions/timer.h"

namespace Vantor {

class SuggestionView : public SuggestionViewManager {
 public:
  Engine::Weak<Engine::Animator> animatorPrimary;
  Engine::Weak<SuggestionsMainIssue> suggestionsMainIssue;
  Engine::Weak<HelpPopup> helpPopup;
  Engine::Weak<Timer> timer;
  Engine::Weak<Findings> findingsReal;  // the page the player reads
  Engine::Weak<Findings> findingsFake;  // the page animated in during a turn
  std::vector<Engine::Weak<Engine::Toggle>> suggestionBullets;  // one jump toggle per suggestion slot
  Engine::Weak<Engine::Button> nextArrow, previousArrow;
  std::string activeBool = "Active", suggestionStateInt = "SuggestionState", findingsNextTrigger = "MyFindings/Next",
              findingsPreviousTrigger = "MyFindings/Previous", proceedButtonBool = "ProceedButton", presHelpBool = "PresHelp";
  std::string layerBase = "Base Layer", layerFindingsCarousel = "FindingsCarousel", layerPresidentPopup = "PresPopup",
              layerPresidentSpeechBubble = "PresSpeechBubble", layerProceedButton = "ProceedButton",
              layerPapersPosition = "PapersPosition";
  std::string paperFlipSFXId = "paperFlip";
  double deliberateDeliberatorAchievementDuration = 120;

  void OpenSuggestionView() override;
  void GoToSuggestionSelection();  // the overview's proceed
  void GoToNextFindings();
  void GoToPreviousFindings();
  void ToggleGoToFindings();       // a suggestion toggle was switched on
  void TogglePresidentialSuggestionHelp();
  void LeaveSuggestionView();      // the confirm button, once per visit
  void CloseView() override;
  Engine::Routine CloseView_CR() override;

  const SuggestionData* CurrentlySelectedSuggestion() const;
  int CurrentSuggestionIndex() const { return currentSuggestionIndex; }
  bool IsTransitioning() const { return isTransitioning; }
  float CarouselTriggerWaitTimer() const { return carouselTriggerWaitTimer; }
  const std::vector<bool>& DidViewSuggestionIndex() const { return didViewSuggestionIndex; }
  bool DidUnlockDeepThinker() const;
  int SuggestionCount() const;
  int State() const;  // the SuggestionState parameter

 protected:
  void OnEnable() override;  // listens to TogglePresidentSuggestionHelp
  void OnDisable() override;

 private:
  void Initialize();
  void ListenToSuggestionToggles();
  bool AllViewed() const;
  void PopulateFindings(Findings* target, int index);
  void ForceSetSuggestionBullet(int index);
  void SelectSuggestion();
  void StartTurn(int target);
  void UpdateArrowHints();
  Engine::Routine OpenSuggestionViewCR();
  Engine::Routine OpenSuggestionSelectionCR();
  Engine::Routine GoToOtherFindings_CR(bool isNext, int target);
  void SetBool(const std::string& name, bool value);
  void SetInt(const std::string& name, int value);
  void Trigger(const std::string& name);
  int currentSuggestionIndex = 0;
  bool isTransitioning = false;
  float carouselTriggerWaitTimer = 0.3f;
  std::vector<bool> didViewSuggestionIndex;
  bool left_ = false;
  Engine::Subscription helpToggled_;
  std::vector<Engine::Subscription> bulletChanged_;
};

}  // namespace Vantor
