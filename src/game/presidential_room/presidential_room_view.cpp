#include "game/presidential_room/presidential_room_view.h"

#include <algorithm>

#include "content/achievements.h"
#include "content/runtime_challenge.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/banner_keys.h"
#include "game/contracts/stage_events.h"
#include "game/paper/content_pictures.h"
#include "game/paper/view_timing.h"
#include "game/vantor_game_manager.h"
#include "text_audio/audio_manager.h"

namespace Vantor {

namespace {
RuntimeChallenge* Challenge() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  return manager ? manager->ActiveChallenge() : nullptr;
}
void SetKey(const Engine::Weak<Brindle::LocalizedText>& text, const std::string& key) {
  if (auto* t = text.Get()) t->SetKey(Brindle::LocalizationKey(key));
}
}  // namespace

// The handler captures this, so its subscription is held in bulletToggled_ and dropped in
// OnDisable.
void PresidentialRoomView::OnEnable() {
  bulletToggled_ = FindingsBullet::FindingsListBulletToggled.Scoped([this] { EnableConfirmButton(); });
}

void PresidentialRoomView::OnDisable() { bulletToggled_.Reset(); }

void PresidentialRoomView::SetBool(const std::string& name, bool value) {
  if (auto* animator = animatorPrimary.Get()) animator->SetBool(name, value);
}

void PresidentialRoomView::SetInt(const std::string& name, int value) {
  if (auto* animator = animatorPrimary.Get()) animator->SetInteger(name, value);
}

// Reads the step back from the animator, so no second copy has to be kept in line. Without an
// animator it reports 0, which the guards take as the greeting.
int PresidentialRoomView::Briefing() const {
  auto* animator = animatorPrimary.Get();
  return animator ? animator->GetInteger(briefingInt) : 0;
}

int PresidentialRoomView::Dialogue() const {
  auto* animator = animatorPrimary.Get();
  return animator ? animator->GetInteger(dialogueInt) : 0;
}

// The old subscription is dropped before the button is looked up, so the previous action cannot
// linger. The autoplay hint changes stage together with the action, because one button serves
// several stages.
void PresidentialRoomView::SetNextButton(const std::string& step, const char* stage, std::function<void()> action) {
  nextStep = step;
  Engine::Log::Info("Setup button for: " + step, this);
  nextClick_.Reset();  // the button keeps exactly one action
  if (auto* button = introDialogueNextButton.Get()) {
    nextClick_ = button->onClick.Scoped(std::move(action));
    if (auto* hint = button->GetObject()->GetComponent<AutoplayHint>()) hint->stage = stage;
  }
}

void PresidentialRoomView::SetNextButtonBriefingIntro() {
  SetNextButton("Briefing", AutoplayStage::Briefing, [this] { BriefingDocumentOpen(); });
}
void PresidentialRoomView::SetNextButtonSubmissionIntro() {
  SetNextButton("Suggestion Submission", AutoplayStage::Submission, [this] { AhaMomentSelection(); });
}
void PresidentialRoomView::SetNextButtonSubmissionConclusion() {
  SetNextButton("Submission Conclusion", AutoplayStage::Conclusion, [this] { LeaveSuggestionSubmission(); });
}

// A background from an earlier visit is switched back on instead of being instantiated again.
// Without a president or a mount nothing is made, and the next call tries again.
void PresidentialRoomView::SetDress() {
  if (auto* background = instantiatedBackground.Get()) {
    background->SetActive(true);
    return;
  }
  RuntimeChallenge* challenge = Challenge();
  PresidentData* president = challenge ? challenge->President() : nullptr;
  if (!president || !settingMount) return;
  instantiatedBackground = ContentPictures::InstantiateRoom(president->presidentialSetting, president->Id, settingMount.Get());
}

void PresidentialRoomView::ShowPresidentFace(const std::string& face) {
  RuntimeChallenge* challenge = Challenge();
  PresidentData* president = challenge ? challenge->President() : nullptr;
  Engine::Object* room = instantiatedBackground.Get();
  Engine::Object* bust = room ? room->Find("President/Bust") : nullptr;
  if (!president || !bust) return;
  std::string file = "characters/" + president->Id + "/" + face + ".svg";
  if (!Engine::Files::IsFile(Engine::Files::ReadOnlyDataPath() / "images" / file)) return;
  if (auto* image = bust->GetComponent<Engine::Image>()) image->SetPicture(file);
}

// Hides the background but keeps it for SetDress. The zero in briefingInt matters to the next
// briefing: OpenBriefing does not write it, and BriefingDocumentOpen refuses any other value. The
// visit flags are left to the opening methods.
void PresidentialRoomView::ResetView() {
  SetBool(activeBool, false);
  SetInt(backgroundFaderInt, 0);
  SetInt(briefingInt, 0);
  SetInt(dialogueInt, 0);
  SetBool(proceedButtonBool, false);
  SetBool(submissionBool, false);
  if (auto* background = instantiatedBackground.Get()) background->SetActive(false);
}

// ---- briefing ----

void PresidentialRoomView::OpenBriefing() {
  leftBriefing_ = false;
  SetDress();
  PopulateTextBriefing();
  SetNextButtonBriefingIntro();
  SetBool(activeBool, true);
  SetInt(dialogueInt, 1);
  StartRoutine(OpenBriefingCR());
}

namespace {
// The president's entrance blocks input this long at most; after it a tap or a key brings the greeting.
constexpr float kGreetingBlockedSeconds = 1;

Engine::Routine WaitSeconds(float seconds) { co_await Engine::Seconds(seconds); }

// Waits this long, or less when the player taps or presses a key.
Engine::Routine WaitOrSkip(double seconds) {
  // The key handler refers to this local, so it is declared before the subscription and outlives
  // it.
  bool skipped = false;
  auto key = Engine::EventSystem::Current().OnKeyDown.Scoped([&skipped](Engine::Key, Engine::KeyMods) { skipped = true; });
  double until = Engine::Time::time + seconds;
  while (!skipped && Engine::Time::time < until) {
    // The pointer is checked after a frame has passed, so a press already under way when the wait
    // began does not skip it.
    co_await Engine::NextFrame();
    if (Engine::EventSystem::Current().PointerPressedThisFrame()) skipped = true;
  }
}
}  // namespace

Engine::Routine PresidentialRoomView::OpenBriefingCR() {
  // Splits the entrance into a blocked part and a skippable rest. The default of 3 seconds gives 1
  // blocked and up to 2 skippable; a setting of 0.5 blocks for 0.5 and leaves 0, so the second
  // wait ends at once.
  float blocked = std::min(kGreetingBlockedSeconds, timeToWaitAfterPresidentIntroBriefing);
  if (VantorGameManager* manager = VantorGameManager::VantorInstance())
    co_await manager->BlockInputDuringCoroutine(WaitSeconds(blocked), false);
  else
    co_await Engine::Seconds(blocked);
  co_await WaitOrSkip(timeToWaitAfterPresidentIntroBriefing - blocked);
  SetBool(activeBool, true);
  SetInt(dialogueInt, 2);
  co_await ViewTiming::WaitForLayer(animatorPrimary, speechBubbleLayerName);
  if (auto* vo = presidentVO.Get()) vo->Play();
}

void PresidentialRoomView::PopulateTextBriefing() {
  RuntimeChallenge* challenge = Challenge();
  PresidentData* president = challenge ? challenge->President() : nullptr;
  ChallengeData* data = challenge ? challenge->ChallengeReference() : nullptr;
  if (president) {
    if (auto* name = bannerPresidentName.Get()) name->SetText(president->presidentName);
    SetKey(bannerPresidentTitle, president->presidentTitle);
    if (auto* years = nameplateYears.Get()) years->SetText(president->servingPeriod);
  }
  if (!data) return;
  SetKey(welcomeDialogue, data->welcomeDialogue);
  ShowPresidentFace("concerned");  // he opens with the trouble he is in
  SetKey(challengeQuestion, data->challengeQuestion);
  SetKey(decisionQuestion, data->challengeQuestion);
  SetKey(challengeName, data->challengeName);
  SetKey(challengeDescription, data->presidentsNotes);
  for (size_t i = 0; i < suggestionTitles.size(); ++i) {
    auto* text = suggestionTitles[i].Get();
    if (!text) continue;
    bool has = i < data->Suggestions.size() && data->Suggestions[i];
    if (has) text->SetKey(Brindle::LocalizationKey(data->Suggestions[i]->title));
    text->GetObject()->SetActive(has);
  }
}

void PresidentialRoomView::BriefingDocumentOpen() {
  if (Briefing() != 0 || leftBriefing_) return;  // the greeting's next acts once
  Tessary::AudioManager::StopVO();
  ViewTiming::RunBlocked(*this, BriefingDocumentOpenCR());
}

// One tap covers two steps: Briefing becomes 1, and after the layer and the set delay SituationCR
// moves it to 2. BriefingDocumentSituation is a separate way into that second half, accepted while
// the value is 1.
Engine::Routine PresidentialRoomView::BriefingDocumentOpenCR() {
  SetBool(activeBool, true);
  SetInt(dialogueInt, 0);
  SetInt(briefingInt, 1);
  co_await ViewTiming::WaitForLayer(animatorPrimary, mainIssueLayerName);
  co_await Engine::Seconds(timeToWaitBeforeSituationDescription);
  co_await SituationCR();
}

void PresidentialRoomView::BriefingDocumentSituation() {
  if (Briefing() != 1) return;
  ViewTiming::RunBlocked(*this, SituationCR());
}

Engine::Routine PresidentialRoomView::SituationCR() {
  SetBool(activeBool, true);
  SetInt(dialogueInt, 0);
  SetInt(briefingInt, 2);
  co_await ViewTiming::WaitForLayer(animatorPrimary, consequencesLayerName);
}

void PresidentialRoomView::BriefingDocumentDecisions() {
  if (Briefing() != 2) return;
  Tessary::AudioManager::StopVO();
  ViewTiming::RunBlocked(*this, DecisionsCR());
}

Engine::Routine PresidentialRoomView::DecisionsCR() {
  SetBool(activeBool, true);
  SetInt(dialogueInt, 0);
  SetInt(briefingInt, 3);
  SetBool(proceedButtonBool, true);
  co_await ViewTiming::WaitForLayer(animatorPrimary, proceedButtonLayerName);
}

void PresidentialRoomView::LeaveBriefing() {
  if (leftBriefing_ || Briefing() != 3) return;
  // Set before raising, so a listener that calls back into this method cannot raise the event
  // twice.
  leftBriefing_ = true;
  StageEvents::LeaveBriefingScreen.Raise(false);
}

// ---- submission ----

Engine::Routine PresidentialRoomView::OpenSuggestionSubmission_CR() {
  // A leftover highlightDone_ from an earlier visit would make AhaMomentSelection return at once.
  highlightDone_ = leftSubmission_ = selecting_ = false;
  SetDress();
  PopulateTextSuggestionSelection();
  SetNextButtonSubmissionIntro();
  SetBool(activeBool, true);
  SetInt(dialogueInt, 2);
  co_await ViewTiming::WaitForLayer(animatorPrimary, speechBubbleLayerName);
  if (auto* vo = presidentVO.Get()) vo->Play();
}

void PresidentialRoomView::PopulateTextSuggestionSelection() {
  RuntimeChallenge* challenge = Challenge();
  PresidentData* president = challenge ? challenge->President() : nullptr;
  if (!president) return;
  if (auto* name = bannerPresidentName.Get()) name->SetText(president->presidentName);
  SetKey(bannerPresidentTitle, president->presidentTitle);
  if (auto* years = nameplateYears.Get()) years->SetText(president->servingPeriod);
  SetKey(welcomeDialogue, president->returnDialogue);
  ShowPresidentFace("neutral");  // he waits for the recommendation
}

void PresidentialRoomView::AhaMomentSelection() {
  // Also covers the time after the confirm, when the next button still carries this action until
  // SubmissionConclusion rewires it.
  if (selecting_ || highlightDone_) return;
  selecting_ = true;
  Tessary::AudioManager::StopVO();
  RuntimeChallenge* challenge = Challenge();
  SuggestionData* suggestion = challenge ? challenge->SelectedSuggestion() : nullptr;
  Findings* findings = submissionFindings.Get();
  bool hasFindings = suggestion && challenge && suggestion->HasAnyDiscoveredAhaMoments(challenge);
  if (findings) {
    // The list is filled before the selection is cleared and the confirm button judged. selecting_
    // is already true, so a toggle raised meanwhile can reach EnableConfirmButton; the direct call
    // at the end has the last word.
    if (suggestion) findings->PopulateFindings(*suggestion);
    findings->ClearSelection();  // each visit starts with nothing highlighted
    findings->SetAllBulletToggles(true);
    findings->ShowBasedOnFindings(hasFindings);
    // Usable at once when there is nothing to choose; otherwise once a finding is on.
    findings->SetConfirmButtonInteractable(!hasFindings || findings->GetSelectedAhaMoment());
  }
  SetKey(submissionSuggestionTitle, suggestion ? suggestion->title : std::string());
  ViewTiming::RunBlocked(*this, AhaMomentSelectionCR(hasFindings));
}

Engine::Routine PresidentialRoomView::AhaMomentSelectionCR(bool hasFindings) {
  SetBool(activeBool, true);
  SetInt(dialogueInt, 0);
  SetBool(submissionBool, true);
  // The banner asks for a highlight, so it is left out when there is nothing to choose. It is not
  // awaited; the routine waits for the page layer.
  if (hasFindings)
    ViewTiming::OpenBannerAfter(*this, animatorPrimary, submissionLayerName, BannerLocalizationKeys::highlightInsightKey);
  co_await ViewTiming::WaitForLayer(animatorPrimary, submissionLayerName);
}

void PresidentialRoomView::EnableConfirmButton() {
  Findings* findings = submissionFindings.Get();
  if (!findings || !selecting_) return;
  // An empty list enables the button as well, otherwise a player without findings could not get
  // past this page.
  bool any = findings->ShownCount() == 0 || findings->GetSelectedAhaMoment() != nullptr;
  findings->SetConfirmButtonInteractable(any);
}

void PresidentialRoomView::EndAhaMomentSelection() {
  if (!selecting_ || highlightDone_) return;
  // Shuts out a second confirm, while selecting_ stays true until the page closes. The choice is
  // stored before the routine starts, because the president's answer is worked out from it.
  highlightDone_ = true;
  Tessary::AudioManager::StopVO();
  SelectFavoriteAhaMoment();
  ViewTiming::RunBlocked(*this, EndAhaMomentSelectionCR());
}

// With nothing selected, or a finding not discovered, the challenge's selection is left as it was
// and the submission still goes on.
void PresidentialRoomView::SelectFavoriteAhaMoment() {
  RuntimeChallenge* challenge = Challenge();
  Findings* findings = submissionFindings.Get();
  if (!challenge || !findings) return;
  const AhaMomentData* finding = findings->GetSelectedAhaMoment();
  // Only a finding this play-through discovered can be highlighted.
  if (finding && challenge->IsMomentDiscovered(finding)) challenge->SelectAhaMoment(finding);
}

Engine::Routine PresidentialRoomView::EndAhaMomentSelectionCR() {
  co_await ViewTiming::CloseBanner();
  Tessary::AudioManager::PlaySFXById(paperRustleSFXId);
  SetBool(submissionBool, false);
  selecting_ = false;
  // The page leaves first, then the text and the next button change, and only then is the bubble's
  // step set, so the bubble does not come back with the old request.
  co_await ViewTiming::WaitForLayerWithFrame(animatorPrimary, submissionLayerName);
  SubmissionConclusion();
  SetBool(activeBool, true);
  SetInt(dialogueInt, 2);
  co_await ViewTiming::WaitForLayer(animatorPrimary, submissionLayerName);
  if (auto* vo = presidentVO.Get()) vo->Play();
}

void PresidentialRoomView::SubmissionConclusion() {
  if (RuntimeChallenge* challenge = Challenge()) Achievements::RecordOutsideTheBox(*challenge);
  PopulateTextSubmissionConclusion();
  SetNextButtonSubmissionConclusion();
}

void PresidentialRoomView::PopulateTextSubmissionConclusion() {
  RuntimeChallenge* challenge = Challenge();
  PresidentData* president = challenge ? challenge->President() : nullptr;
  if (!president) return;
  SuggestionData* suggestion = challenge->SelectedSuggestion();
  AhaMomentData* highlighted = challenge->SelectedAhaMoment();
  const std::string* line = &president->standardResponseDialogue;
  const char* face = "happy";
  if (!suggestion || !suggestion->HasAnyDiscoveredAhaMoments(challenge)) {
    line = &president->emptySuggestionDialogue;
    face = "unsure";
  } else if (highlighted && highlighted->ProCon() == AhaMomentProCon::CON) {
    line = &president->conHighlightDialogue;
    face = "concerned";
  }
  SetKey(welcomeDialogue, *line);
  ShowPresidentFace(face);
}

void PresidentialRoomView::LeaveSuggestionSubmission() {
  // highlightDone_ keeps the visit from ending before the highlight page was confirmed.
  if (leftSubmission_ || !highlightDone_) return;
  leftSubmission_ = true;
  StageEvents::LeaveSuggestionSubmissionScreen.Raise(false);
}

}  // namespace Vantor
