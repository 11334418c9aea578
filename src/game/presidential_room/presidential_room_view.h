// PresidentialRoomView: the briefing room on one animator, visited twice. The briefing: the
// president's greeting, then three documents (the challenge, the president's notes, the decision
// with its suggestions) and the way to the contacts. The submission: the president asks for the
// recommendation, the player highlights the discovered finding that supports it best, and the
// president answers with the empty-suggestion, con-highlight or standard line. One next button
// serves every dialogue step; each rewiring leaves it exactly one action. Every leave acts once per
// visit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/contracts/presidential_room_view_manager.h"
#include "game/suggestions/findings.h"
#include "text_audio/localized_text.h"
#include "text_audio/vo_widget.h"

namespace Vantor {

class PresidentialRoomView : public PresidentialRoomViewManager {
 public:
  Engine::Weak<Engine::Animator> animatorPrimary;
  Engine::Weak<Findings> submissionFindings;
  Engine::Weak<Engine::Button> introDialogueNextButton;
  Engine::Weak<Engine::Object> settingMount;
  Engine::Weak<Engine::Text> bannerPresidentName;   // as written
  Engine::Weak<Brindle::LocalizedText> bannerPresidentTitle;
  Engine::Weak<Engine::Text> nameplateYears;        // the serving period, as written
  Engine::Weak<Brindle::LocalizedText> welcomeDialogue, challengeQuestion, decisionQuestion, challengeName,
      challengeDescription;
  std::vector<Engine::Weak<Brindle::LocalizedText>> suggestionTitles;  // suggestion1..3 of the documents
  Engine::Weak<Brindle::LocalizedText> submissionSuggestionTitle;     // the chosen suggestion, on the highlight page
  Engine::Weak<Tessary::VOWidget> presidentVO;
  float timeToWaitAfterPresidentIntroBriefing = 3;
  float timeToWaitBeforeSituationDescription = 1;
  std::string activeBool = "Active", backgroundFaderInt = "BGFader", briefingInt = "Briefing", dialogueInt = "Dialogue",
              proceedButtonBool = "ProceedButton", submissionBool = "Submission";
  std::string speechBubbleLayerName = "SpeechBubble", mainIssueLayerName = "MainIssue",
              consequencesLayerName = "Consequences", decisionsLayerName = "Decisions",
              submissionLayerName = "Submission", proceedButtonLayerName = "ProceedButton";
  std::string paperRustleSFXId = "paperRustle";

  // ---- briefing ----
  void OpenBriefing() override;
  void BriefingDocumentOpen();
  void BriefingDocumentSituation();
  void BriefingDocumentDecisions();
  void LeaveBriefing();  // raises LeaveBriefingScreen(false), once per visit

  // ---- submission ----
  Engine::Routine OpenSuggestionSubmission_CR() override;
  void AhaMomentSelection();
  void EnableConfirmButton();       // a finding toggled: confirm usable exactly while one is on
  void EndAhaMomentSelection();     // the highlight confirm, once per visit
  void LeaveSuggestionSubmission(); // raises LeaveSuggestionSubmissionScreen(false), once per visit
  void SubmissionConclusion();
  void PopulateTextSubmissionConclusion();

  void SetDress() override;
  void CloseView() override { ResetView(); }
  void ResetView();
  void PopulateTextBriefing();
  void PopulateTextSuggestionSelection();
  void SelectFavoriteAhaMoment();

  // The current step's action of the next button, for tests and logs.
  const std::string& NextButtonStep() const { return nextStep; }
  int Briefing() const;
  int Dialogue() const;

 protected:
  void OnEnable() override;  // listens to FindingsListBulletToggled
  void OnDisable() override;

 private:
  void SetNextButton(const std::string& step, const char* stage, std::function<void()> action);
  void SetNextButtonBriefingIntro();
  void SetNextButtonSubmissionIntro();
  void SetNextButtonSubmissionConclusion();
  void SetBool(const std::string& name, bool value);
  void SetInt(const std::string& name, int value);
  Engine::Routine OpenBriefingCR();
  Engine::Routine BriefingDocumentOpenCR();
  Engine::Routine SituationCR();
  Engine::Routine DecisionsCR();
  Engine::Routine AhaMomentSelectionCR(bool hasFindings);
  Engine::Routine EndAhaMomentSelectionCR();
  Engine::Weak<Engine::Object> instantiatedBackground;
  // The president's face in the room follows what he says: "neutral", "happy", "unsure", "concerned".
  void ShowPresidentFace(const std::string& face);
  std::string nextStep;
  bool leftBriefing_ = false, highlightDone_ = false, leftSubmission_ = false, selecting_ = false;
  Engine::Subscription nextClick_, bulletToggled_;
};

}  // namespace Vantor
