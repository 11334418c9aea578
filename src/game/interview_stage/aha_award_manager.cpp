/*
 * Open and Close bracket one pop-up: Open fills the texts and starts the found sequence, Close
 * tells the subscribers and starts the dismissal. Both sequences set an animator parameter and
 * wait for the animation before the next step, with player input blocked when there is a game
 * manager. The two notepad routines move the pencil and draw the first mark on the tracker of the
 * interview's current moment, starting that work on the tracker itself.
 */
#include "game/interview_stage/aha_award_manager.h"

#include "content/runtime_challenge.h"
#include "engine/log.h"
#include "engine/wait.h"
#include "game/paper/desk_palette.h"
#include "game/vantor_game_manager.h"
#include "game/interview_stage/stage_sounds.h"
#include "text_audio/audio_manager.h"

namespace Vantor {

void AhaAwardManager::Awake() {
  if (!animator) animator = GetComponent<Engine::Animator>();
  if (auto* button = proceedButton.Get()) proceedClick_ = button->onClick.Scoped([this] { Close(); });
}

void AhaAwardManager::OnDestroy() { proceedClick_.Reset(); }

ISoundEffects& AhaAwardManager::Sounds() const {
  return soundEffects ? *soundEffects : AudioManagerSoundEffects::Shared();
}

AhaVisualTracker* AhaAwardManager::TrackerAt(int index) const {
  if (index < 0 || index >= static_cast<int>(visualKeyFindings.size()) || !visualKeyFindings[index]) {
    Engine::Log::Warning("No findings tracker for interview moment " + std::to_string(index), this);
    return nullptr;
  }
  return visualKeyFindings[index].Get();
}

Engine::Routine AhaAwardManager::Blocked(Engine::Routine sequence) {
  if (VantorGameManager* manager = VantorGameManager::VantorInstance())
    co_await manager->BlockInputDuringCoroutine(std::move(sequence), true);
  else
    co_await std::move(sequence);
}

Engine::Routine AhaAwardManager::PrepareNotesAnimation(RuntimeInterview* interview) {
  if (!interview) co_return;
  int i = interview->currentInterviewMomentIndex;
  if (i > 0) {
    AhaVisualTracker* previous = TrackerAt(i - 1);
    // The old pencil is fully hidden before the next one appears: at index 2, tracker 1 finishes
    // hiding first. The new pencil is not waited for.
    if (previous && previous->IsPencilVisible()) co_await previous->SetPencilVisibility_CR(false);
  }
  if (AhaVisualTracker* tracker = TrackerAt(i)) tracker->StartRoutine(tracker->SetPencilVisibility_CR(true));
}

Engine::Routine AhaAwardManager::FirstProgressNotesAnimation(RuntimeInterview* interview) {
  if (!interview) co_return;
  if (AhaVisualTracker* tracker = TrackerAt(interview->currentInterviewMomentIndex))
    tracker->StartRoutine(tracker->SetFirstCompletion_CR());
  // Waits a single frame, not for the mark, which goes on being drawn on its tracker.
  co_await Engine::NextFrame();
}

void AhaAwardManager::Open(const std::string& bodyKey, const std::string& headerKey, RuntimeInterview* interview) {
  Tessary::AudioManager::StopVO();
  if (auto* text = displayText.Get()) text->SetKey(Brindle::LocalizationKey(bodyKey));
  if (auto* header = awardHeaderKey.Get()) header->SetKey(Brindle::LocalizationKey(headerKey));
  shownFor_ = interview;
  showing_ = true;
  StartRoutine(Blocked(FoundSequence(interview)));
}

void AhaAwardManager::LightPips(int count) {
  for (size_t i = 0; i < meterPips.size(); ++i)
    if (auto* pip = meterPips[i].Get()) pip->color = static_cast<int>(i) < count ? Desk::kBrass : Desk::kParchment;
}

void AhaAwardManager::PlayAhaMomentDiscoveredSFX(RuntimeInterview* interview) {
  int found = interview ? interview->ahaMomentsFound : 0;
  // A count of 0, or no interview, gives the first chime, 1 the second, and 2 or more the third.
  Sounds().PlaySFXById(found <= 0 ? ahaMoment1FoundSFXId : found == 1 ? ahaMoment2FoundSFXId : ahaMoment3FoundSFXId);
}

Engine::Routine AhaAwardManager::FoundSequence(RuntimeInterview* interview) {
  if (auto* a = animator.Get()) a->SetInteger(popupInt, 1);
  co_await WaitForStateThenClip(animator, ahaMeterLayer);
  if (AhaVisualTracker* tracker = interview ? TrackerAt(interview->currentInterviewMomentIndex) : nullptr)
    co_await tracker->PlayKeyfindingAhaMomentFound();
  PlayAhaMomentDiscoveredSFX(interview);
  // The count does not yet include this finding, because it is reported only on close; with 1
  // found before, two pips light.
  LightPips(interview ? interview->ahaMomentsFound + 1 : 1);
  if (auto* a = animator.Get()) a->SetInteger(popupInt, 2);
  co_await WaitForStateThenClip(animator, ahaMeterLayer);
  if (auto* a = animator.Get()) a->SetBool(proceedButtonBool, true);
  co_await WaitForStateThenClip(animator, proceedButtonLayer);
}

void AhaAwardManager::Close() {
  // The proceed button acts once per pop-up.
  if (!showing_) return;
  // Cleared before the handlers run, so a second click or a handler calling Close does nothing.
  // Handlers are then dropped, so each pop-up needs a new subscription.
  showing_ = false;
  onClose.Raise();
  onClose.Clear();
  StartRoutine(Blocked(DismissSequence(shownFor_)));
}

Engine::Routine AhaAwardManager::DismissSequence(RuntimeInterview* interview) {
  if (auto* a = animator.Get()) a->SetBool(proceedButtonBool, false);
  co_await WaitForStateThenClip(animator, proceedButtonLayer);
  if (auto* a = animator.Get()) a->SetInteger(popupInt, 0);
  co_await WaitForStateThenClip(animator, ahaMeterLayer);
  // Read at the end, after Close has run its handlers, so the count can include the finding they
  // report.
  if (auto* a = animator.Get()) a->SetInteger(keyFindingsInt, interview ? interview->ahaMomentsFound : 0);
}

}  // namespace Vantor
