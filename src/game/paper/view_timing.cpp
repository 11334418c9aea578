/*
 * Supplies coroutines that screens await or start to pace their transitions, and wraps the game
 * manager and the director so that callers need not test whether either exists. Text and animator
 * handles are passed to the coroutines by value, since these keep running after the call that made
 * them has returned.
 */
#include "game/paper/view_timing.h"

#include "engine/wait.h"
#include "game/contracts/animator_helper.h"
#include "game/director/game_director.h"
#include "game/vantor_game_manager.h"

namespace Vantor::ViewTiming {

Engine::Routine WaitForLayer(Engine::Weak<Engine::Animator> animator, std::string layer) {
  co_await Engine::Seconds(AnimatorHelper::GetCurrentAnimationStateDuration(animator.Get(), layer));
  // The length is read only after the first wait has ended, so it belongs to the clip playing by
  // then. The weak handle is also resolved again, because the animator may have been destroyed in
  // the meantime.
  co_await Engine::Seconds(AnimatorHelper::GetCurrentAnimationDuration(animator.Get(), layer));
}

Engine::Routine WaitForLayerWithFrame(Engine::Weak<Engine::Animator> animator, std::string layer) {
  co_await Engine::Seconds(AnimatorHelper::GetCurrentAnimationStateDuration(animator.Get(), layer));
  co_await Engine::NextFrame();
  co_await Engine::Seconds(AnimatorHelper::GetCurrentAnimationDuration(animator.Get(), layer));
}

Engine::RoutineHandle RunBlocked(Engine::Component& owner, Engine::Routine routine) {
  // Both paths start the routine on owner; the manager merely wraps it.
  if (VantorGameManager* manager = VantorGameManager::VantorInstance())
    return owner.StartRoutine(manager->BlockInputDuringCoroutine(std::move(routine), true));
  return owner.StartRoutine(std::move(routine));
}

Engine::Routine CloseBanner() {
  if (GameDirector* director = GameDirector::Instance())
    co_await director->CloseBanner_CR();
  else
    co_await Engine::NextFrame();
}

Engine::Routine OpenBanner(std::string key) {
  if (GameDirector* director = GameDirector::Instance())
    co_await director->OpenBanner_CR(std::move(key));
  else
    co_await Engine::NextFrame();
}

void OpenBannerNow(const std::string& key, std::function<void()> onBack) {
  GameDirector* director = GameDirector::Instance();
  if (!director) return;
  // An empty function tests false, which selects the overload without a back action.
  if (onBack)
    director->OpenBanner(key, std::move(onBack));
  else
    director->OpenBanner(key);
}

void OpenBannerAfter(Engine::Component& owner, Engine::Weak<Engine::Animator> animator, std::string layer, std::string key) {
  if (GameDirector* director = GameDirector::Instance())
    owner.StartRoutine(director->OpenBanner_CR(std::move(animator), std::move(layer), std::move(key)));
}

}  // namespace Vantor::ViewTiming
