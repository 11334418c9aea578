/*
 * Runs the suggestion screen as a small state machine whose state lives in the animator's
 * SuggestionState parameter: 0 closed, 1 overview, 2 carousel. Opening resets the visit and shows
 * the overview, proceeding starts the timer and the carousel, and confirming records the choice
 * and raises the leave event. Arrows and toggles both lead to StartTurn, which lets one turn run
 * at a time. A turn shows the new page on the fake findings first, then copies it to the real
 * ones.
 */
#include "game/suggestions/suggestion_view.h"

#include <algorithm>
#include <array>

#include "content/achievements.h"
#include "content/runtime_challenge.h"
#include "engine/log.h"
#include "engine/ui/accessibility.h"
#include "game/contracts/animator_helper.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/banner_keys.h"
#include "game/contracts/stage_events.h"
#include "game/paper/view_timing.h"
#include "game/suggestions/carousel_index.h"
#include "game/vantor_game_manager.h"
#include "text_audio/audio_manager.h"

namespace Vantor {

namespace {
RuntimeChallenge* Challenge() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  return manager ? manager->ActiveChallenge() : nullptr;
}
ChallengeData* ChallengeRecord() {
  RuntimeChallenge* challenge = Challenge();
  return challenge ? challenge->ChallengeReference() : nullptr;
}
}  // namespace

void SuggestionView::OnEnable() {
  // The event is static and the listener captures this view, so the subscription is held only
  // while the view is enabled.
  helpToggled_ = PresidentHelpButton::TogglePresidentSuggestionHelp.Scoped([this] { TogglePresidentialSuggestionHelp(); });
}

void SuggestionView::ListenToSuggestionToggles() {
  // Initialize runs on every opening; without this check each toggle would gain another listener
  // per visit.
  if (!bulletChanged_.empty()) return;  // once
  for (auto& weak : suggestionBullets)
    if (auto* toggle = weak.Get())
      bulletChanged_.push_back(toggle->onValueChanged.Scoped([this](bool on) {
        // Switching a toggle off also raises the change event, so only the switch to on may ask
        // for a turn.
        if (on) ToggleGoToFindings();
      }));
}

void SuggestionView::OnDisable() { helpToggled_.Reset(); }

void SuggestionView::SetBool(const std::string& name, bool value) {
  if (auto* animator = animatorPrimary.Get()) animator->SetBool(name, value);
}
void SuggestionView::SetInt(const std::string& name, int value) {
  if (auto* animator = animatorPrimary.Get()) animator->SetInteger(name, value);
}
void SuggestionView::Trigger(const std::string& name) {
  if (auto* animator = animatorPrimary.Get()) animator->SetTrigger(name);
}

int SuggestionView::State() const {
  auto* animator = animatorPrimary.Get();
  // Without an animator the state reads 0, so proceeding, turning and confirming all refuse, since
  // they need 1 or 2.
  return animator ? animator->GetInteger(suggestionStateInt) : 0;
}

int SuggestionView::SuggestionCount() const {
  ChallengeData* record = ChallengeRecord();
  return record ? static_cast<int>(record->Suggestions.size()) : 0;
}

const SuggestionData* SuggestionView::CurrentlySelectedSuggestion() const {
  ChallengeData* record = ChallengeRecord();
  // The range check also covers a challenge without suggestions, where index 0 is already out of
  // range; SelectSuggestion then records nothing.
  if (!record || currentSuggestionIndex < 0 || currentSuggestionIndex >= static_cast<int>(record->Suggestions.size()))
    return nullptr;
  return record->Suggestions[currentSuggestionIndex];
}

void SuggestionView::Initialize() {
  ListenToSuggestionToggles();
  int count = SuggestionCount();
  // The viewed flags must be sized and cleared before PopulateFindings below, which marks page 0
  // as viewed; clearing them later would lose that mark.
  didViewSuggestionIndex.assign(count, false);
  currentSuggestionIndex = 0;
  left_ = false;
  for (size_t i = 0; i < suggestionBullets.size(); ++i)
    if (auto* toggle = suggestionBullets[i].Get()) {
      toggle->interactable = true;
      // With three suggestions and five toggles, toggles 0 to 2 show and 3 and 4 are hidden.
      toggle->GetObject()->SetActive(static_cast<int>(i) < count);
      ChallengeData* record = ChallengeRecord();
      // The count is 0 when there is no record, so passing the index test also proves that record
      // is not null.
      const SuggestionData* suggestion = static_cast<int>(i) < count ? record->Suggestions[i] : nullptr;
      if (auto* hint = toggle->GetObject()->GetComponent<AutoplayHint>()) hint->value = suggestion ? suggestion->Id : std::string();
      // A screen reader names the numbered tab by its suggestion.
      if (auto* name = toggle->GetObject()->GetComponent<Engine::Accessible>()) name->labelKey = suggestion ? suggestion->title : "";
    }
  if (suggestionBullets.size() < static_cast<size_t>(count))
    Engine::Log::Warning("More suggestions than suggestion toggles; the arrows still reach every one", this);
  RuntimeChallenge* challenge = Challenge();
  ChallengeData* record = ChallengeRecord();
  if (auto* issue = suggestionsMainIssue.Get(); issue && record) issue->PopulateText(*record);
  // The help is filled only when a president is set; otherwise the pop-up keeps what it had.
  if (PresidentData* president = challenge ? challenge->President() : nullptr)
    if (auto* help = helpPopup.Get()) {
      help->InstantiatePresidentHelpButton(president->suggestionHelpPrefab);
      help->SetHelpTextKey(president->decisionSupportDialogue);
    }
  PopulateFindings(findingsReal.Get(), 0);
  // Sets the first toggle silently, so that opening the screen does not start a turn.
  ForceSetSuggestionBullet(0);
  UpdateArrowHints();
}

void SuggestionView::OpenSuggestionView() {
  Initialize();
  ViewTiming::RunBlocked(*this, OpenSuggestionViewCR());
}

Engine::Routine SuggestionView::OpenSuggestionViewCR() {
  SetBool(activeBool, true);
  SetInt(suggestionStateInt, 1);
  SetBool(proceedButtonBool, true);
  co_await ViewTiming::WaitForLayer(animatorPrimary, layerProceedButton);
}

void SuggestionView::GoToSuggestionSelection() {
  if (State() != 1) return;  // the overview's proceed acts once
  if (auto* t = timer.Get()) t->Activate();
  // The state moves to 2 before the routine starts, so a second press in the same frame already
  // fails the check above.
  SetInt(suggestionStateInt, 2);
  ViewTiming::RunBlocked(*this, OpenSuggestionSelectionCR());
}

Engine::Routine SuggestionView::OpenSuggestionSelectionCR() {
  SetBool(activeBool, true);
  SetBool(proceedButtonBool, false);
  SetBool(presHelpBool, true);
  // Gives the animator a frame to react to the new parameters before its papers layer is waited
  // on; the voice-over and the banner follow that wait.
  co_await Engine::NextFrame();
  co_await ViewTiming::WaitForLayer(animatorPrimary, layerPapersPosition);
  if (auto* help = helpPopup.Get()) help->PlayVO();
  ViewTiming::OpenBannerAfter(*this, animatorPrimary, layerPapersPosition, BannerLocalizationKeys::decisionSelectKey);
}

void SuggestionView::PopulateFindings(Findings* target, int index) {
  ChallengeData* record = ChallengeRecord();
  if (!record || !target || index < 0 || index >= static_cast<int>(record->Suggestions.size())) return;
  SuggestionData* suggestion = record->Suggestions[index];
  if (!suggestion) return;
  // Filling either page counts as viewing, so a suggestion is marked as soon as its turn begins,
  // when the fake page gets it.
  if (index < static_cast<int>(didViewSuggestionIndex.size())) didViewSuggestionIndex[index] = true;
  target->PopulateFindings(*suggestion);
  target->ShowBasedOnFindings(suggestion->HasAnyDiscoveredAhaMoments());
}

void SuggestionView::ForceSetSuggestionBullet(int index) {
  // Sets every toggle, not just the new one, which also undoes a toggle switched while a turn was
  // running. No change event is raised, so this cannot start another turn.
  for (size_t i = 0; i < suggestionBullets.size(); ++i)
    if (auto* toggle = suggestionBullets[i].Get()) toggle->SetIsOnWithoutNotify(static_cast<int>(i) == index);
}

void SuggestionView::UpdateArrowHints() {
  ChallengeData* record = ChallengeRecord();
  int count = SuggestionCount();
  auto id = [&](int step) {
    // With three suggestions and page 0 shown, next gets the id of suggestion 1 and previous that
    // of suggestion 2. The test on the count below keeps an empty list from being indexed.
    int i = Carousel::Wrap(currentSuggestionIndex, step, count);
    return record && i < count && record->Suggestions[i] ? record->Suggestions[i]->Id : std::string();
  };
  for (auto [arrow, step] : {std::pair{nextArrow.Get(), 1}, std::pair{previousArrow.Get(), -1}})
    if (arrow) {
      // With one suggestion or none there is nowhere to turn, so both arrows are hidden.
      arrow->GetObject()->SetActive(count > 1);
      if (auto* hint = arrow->GetObject()->GetComponent<AutoplayHint>()) hint->value = id(step);
    }
}

void SuggestionView::GoToNextFindings() {
  // Outside the carousel state the arrows do nothing, even if a press still reaches them.
  if (!isTransitioning && State() == 2) StartTurn(Carousel::Wrap(currentSuggestionIndex, 1, SuggestionCount()));
}

void SuggestionView::GoToPreviousFindings() {
  if (!isTransitioning && State() == 2) StartTurn(Carousel::Wrap(currentSuggestionIndex, -1, SuggestionCount()));
}

void SuggestionView::StartTurn(int target) {
  int direction = Carousel::Direction(currentSuggestionIndex, target, SuggestionCount());
  // No direction means there is nothing to turn to; returning before the flag is set keeps later
  // presses working.
  if (direction == 0) return;
  isTransitioning = true;  // at once, so a second press in this frame is ignored too
  StartRoutine(GoToOtherFindings_CR(direction > 0, target));
}

Engine::Routine SuggestionView::GoToOtherFindings_CR(bool isNext, int target) {
  isTransitioning = true;
  Tessary::AudioManager::PlaySFXById(paperFlipSFXId);
  // The fake page takes the new findings while the real one still shows the old, so both papers
  // are right during the animation.
  PopulateFindings(findingsFake.Get(), target);
  // The index changes at the start of the turn, but the toggles and arrow hints follow only at its
  // end.
  currentSuggestionIndex = target;
  const std::string& trigger = isNext ? findingsNextTrigger : findingsPreviousTrigger;
  Trigger(trigger);
  // The trigger needs a frame to take effect; only then does the carousel layer report the length
  // of the turn's animation.
  co_await Engine::NextFrame();
  carouselTriggerWaitTimer = AnimatorHelper::GetCurrentAnimationDuration(animatorPrimary.Get(), layerFindingsCarousel);
  co_await Engine::Seconds(carouselTriggerWaitTimer);
  // The real page is refilled before the same trigger fires a second time, so it already holds the
  // new findings when the animator moves on.
  PopulateFindings(findingsReal.Get(), currentSuggestionIndex);
  Trigger(trigger);
  ForceSetSuggestionBullet(currentSuggestionIndex);
  UpdateArrowHints();
  isTransitioning = false;
}

void SuggestionView::ToggleGoToFindings() {
  // A toggle pressed during a turn is ignored here, and ForceSetSuggestionBullet puts the toggles
  // right when that turn ends.
  if (isTransitioning) return;
  Tessary::AudioManager::PlaySFXById(paperFlipSFXId);
  // The toggle switched on: the last one on other than the page shown (while the group switches
  // the shown page's toggle off, both can be on for a moment).
  int on = -1;
  for (size_t i = 0; i < suggestionBullets.size(); ++i)
    if (auto* toggle = suggestionBullets[i].Get(); toggle && toggle->IsOn()) {
      Engine::Log::Info("Toggle index that was ON: " + std::to_string(i), this);
      // If page 0 is shown and toggle 2 is pressed, toggles 0 and 2 may both be on; 0 is skipped
      // and 2 becomes the target.
      if (static_cast<int>(i) != currentSuggestionIndex) on = static_cast<int>(i);
    }
  if (on < 0 || on >= SuggestionCount()) return;
  StartTurn(on);
}

void SuggestionView::TogglePresidentialSuggestionHelp() {
  auto* animator = animatorPrimary.Get();
  if (!animator) return;
  // The animator parameter is the only record of whether the help shows, so it is read back and
  // inverted. Hiding the help cuts its voice-over; showing it again here does not replay it.
  bool shown = !animator->GetBool(presHelpBool);
  animator->SetBool(presHelpBool, shown);
  if (!shown) Tessary::AudioManager::StopVO();
}

bool SuggestionView::AllViewed() const {
  // all_of is true for an empty range, so a challenge without suggestions has to be ruled out
  // first.
  return !didViewSuggestionIndex.empty() &&
         std::all_of(didViewSuggestionIndex.begin(), didViewSuggestionIndex.end(), [](bool v) { return v; });
}

bool SuggestionView::DidUnlockDeepThinker() const {
  const Timer* t = timer.Get();
  // With the default of 120 seconds, 119 seconds never unlock it, and 120 do only once every
  // suggestion was viewed.
  return t && t->ElapsedTime() >= deliberateDeliberatorAchievementDuration && AllViewed();
}

void SuggestionView::SelectSuggestion() {
  RuntimeChallenge* challenge = Challenge();
  const SuggestionData* suggestion = CurrentlySelectedSuggestion();
  if (challenge && suggestion) challenge->SelectSuggestion(*suggestion);
}

void SuggestionView::LeaveSuggestionView() {
  // Confirming during a turn is refused because the index already names the new page while the
  // real one still shows the old. left_ stays set until Initialize clears it for the next visit.
  if (left_ || isTransitioning || State() != 2) return;
  left_ = true;
  Tessary::AudioManager::StopVO();
  // The choice is recorded before the leave event, so listeners find it in the challenge.
  SelectSuggestion();
  if (RuntimeChallenge* challenge = Challenge()) {
    bool viewed = AllViewed();  // every suggestion the challenge has, however many
    // All three flags carry the same answer: with five suggestions and four viewed, each is false.
    std::array<bool, 3> flags{viewed, viewed, viewed};
    const Timer* t = timer.Get();
    Achievements::RecordDeepThinker(*challenge, t ? t->ElapsedTime() : 0, deliberateDeliberatorAchievementDuration, flags);
  }
  if (auto* t = timer.Get()) t->Deactivate();
  StageEvents::LeaveSuggestionsScreen.Raise();
}

void SuggestionView::CloseView() {
  SetBool(activeBool, false);
  // Back to 0, which makes the carousel's actions refuse until the screen is opened and proceeded
  // through again.
  SetInt(suggestionStateInt, 0);
  SetBool(proceedButtonBool, false);
  SetBool(presHelpBool, false);
}

Engine::Routine SuggestionView::CloseView_CR() {
  CloseView();
  co_await ViewTiming::WaitForLayerWithFrame(animatorPrimary, layerBase);
}

}  // namespace Vantor
