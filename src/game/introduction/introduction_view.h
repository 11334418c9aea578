// IntroductionView: the first stage of a play-through on one animator: the president page, the
// challenge page (with the banner's back arrow) and the challenge's report with its proceed button
// and voice-over. The choices go into the challenge state through the game manager; the events
// "presidentSelected" and "challengeSelected" are pushed only when the player proceeds, once.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "game/contracts/introduction_view_manager.h"
#include "game/introduction/select_buttons.h"
#include "text_audio/localized_text.h"
#include "text_audio/vo_widget.h"

namespace Vantor {

class IntroductionView : public IntroductionViewManager {
 public:
  Engine::Weak<Engine::Animator> animatorPrimary;
  std::vector<Engine::Weak<ChallengeSelectButton>> challengeSelectButtons;  // two
  std::vector<Engine::Weak<PresidentSelectButton>> presidentSelectButtons;  // one per president slot
  Engine::Weak<Brindle::LocalizedText> challengeName;
  Engine::Weak<Brindle::LocalizedText> challengeIntroduction;
  Engine::Weak<Engine::Button> proceedButton;
  float historicalReportProceedButtonTime = 2;
  Engine::Weak<Tessary::VOWidget> historicalReportVO;
  std::string presidentAnimationLayer = "President";
  std::string challengeAnimationLayer = "Challenge";
  std::string historicalReportAnimationLayer = "HistoricalReport";
  std::string proceedButtonAnimationLayer = "ProceedButton";
  std::string activeBool = "Active";
  std::string selectionInt = "Selection";
  std::string proceedButtonBool = "ProceedButton";

  void OpenPresidentSelection() override;
  void OpenChallengeSelection(PresidentSelectButton* button);
  void SelectChallengeOne() { SelectChallenge(0); }
  void SelectChallengeTwo() { SelectChallenge(1); }
  void OpenHistorialReport();
  void LeaveIntroductionView();  // the proceed button: acts once per visit of the report page
  void CloseView() override;     // ResetView
  void ResetView();
  Engine::Routine ResetView_CR();

  // Slot i shows the game manager's president i; slots without one are hidden.
  void SetupPresidentButtons();
  // The president's two challenges; a missing one hides its button.
  void SetupChallengeButtons(const PresidentData& president);
  void PopulateText();
  int Page() const;  // the Selection parameter: 0 none, 1 presidents, 2 challenges, 3 report

 protected:
  void OnEnable() override;   // listens to PresidentSelected
  void OnDisable() override;

 private:
  void SelectChallenge(int index);
  Engine::Routine OpenPresidentSelectionCR();
  Engine::Routine OpenChallengeSelectionCR();
  Engine::Routine OpenHistoricalReportCR();
  void SetBool(const std::string& name, bool value);
  void SetInt(const std::string& name, int value);
  Engine::RoutineHandle openHistoricalReportCoroutine;
  bool left_ = false;  // the report's proceed was pressed on this visit
  Engine::Subscription presidentSelected_, proceedClick_;
};

}  // namespace Vantor
