/*
 * Each step sets an animator parameter and then waits on a layer of the same animator, so a caller
 * that awaits the routine also awaits its animation.
 */
#include "game/interview_stage/aha_visual_tracker.h"

#include "engine/wait.h"
#include "game/contracts/animator_helper.h"
#include "game/interview_stage/stage_sounds.h"

namespace Vantor {

// Both arguments are taken by value because the coroutine outlives the call; a reference could
// dangle across the waits.
Engine::Routine WaitForStateThenClip(Engine::Weak<Engine::Animator> animator, std::string layer) {
  co_await Engine::Seconds(AnimatorHelper::GetCurrentAnimationStateDuration(animator.Get(), layer));
  co_await Engine::Seconds(AnimatorHelper::GetCurrentAnimationDuration(animator.Get(), layer));
}

void AhaVisualTracker::Awake() {
  if (!trackerAnimator) trackerAnimator = GetComponent<Engine::Animator>();
}

ISoundEffects& AhaVisualTracker::Sounds() const {
  return soundEffects ? *soundEffects : AudioManagerSoundEffects::Shared();
}

Engine::Routine AhaVisualTracker::SetPencilVisibility_CR(bool isVisible) {
  // Changed before the wait, so IsPencilVisible tells where the pencil is heading, not whether the
  // animation is done.
  isPencilVisible = isVisible;
  if (auto* a = trackerAnimator.Get()) a->SetBool(pencilVisibleBool, isVisible);
  co_await WaitForStateThenClip(trackerAnimator, pencilVisibleLayer);
}

Engine::Routine AhaVisualTracker::SetCompletion_CR(int completion) {
  // The sound starts together with the mark and is not waited for.
  Sounds().PlaySFXById(paperScribbleSFXId);
  if (auto* a = trackerAnimator.Get()) a->SetInteger(keyFindingsCompletionInt, completion);
  co_await WaitForStateThenClip(trackerAnimator, pencilPositionLayer);
}

Engine::Routine AhaVisualTracker::SetFirstCompletion_CR() { return SetCompletion_CR(1); }

Engine::Routine AhaVisualTracker::SetFinalCompletion_CR() { return SetCompletion_CR(2); }

Engine::Routine AhaVisualTracker::PlayKeyfindingAhaMomentFound() {
  co_await SetFinalCompletion_CR();
  co_await SetPencilVisibility_CR(false);
}

}  // namespace Vantor
