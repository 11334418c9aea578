/*
 * Shows and hides the banner through a bool parameter of its animator, and offers a back arrow
 * when the caller passes an action. A click on the arrow goes to Back, which raises OnBack. The
 * flag isBannerActive follows the open and close calls, not the progress of the animation, so
 * callers that need the animation finished must wait for the durations given here.
 */
#include "game/director/banner_view_manager.h"

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "game/contracts/animator_helper.h"
#include "text_audio/localized_text.h"

namespace Vantor {

void BannerViewManager::Start() {
  if (Engine::Button* button = backButton.Get()) backClick_ = button->onClick.Scoped([this] { Back(); });
}

void BannerViewManager::OnDestroy() { backClick_.Reset(); }

void BannerViewManager::SetBackButton(bool shown) {
  if (Engine::Button* button = backButton.Get()) {
    button->GetObject()->SetActive(shown);
    button->interactable = shown;
  }
}

void BannerViewManager::OpenBanner(const std::string& key) {
  if (Engine::Animator* animator = animatorBanner.Get()) animator->SetBool(activeBool, true);
  if (Brindle::LocalizedText* text = textKey.Get()) text->SetKey(Brindle::LocalizationKey(key));
  SetBackButton(false);
  isBannerActive = true;
}

void BannerViewManager::OpenBanner(const std::string& key, std::function<void()> onBack) {
  // This overload hides the arrow, so it has to run before the arrow is shown.
  OpenBanner(key);
  SetBackButton(true);
  // Drops an action that was never used; otherwise one click would run the previous banner's
  // action as well.
  OnBack.Clear();
  if (onBack) OnBack.Once(std::move(onBack));  // removed before it runs: each back action runs at most once
}

void BannerViewManager::CloseBanner() {
  if (!isBannerActive) {
    Engine::Log::Warning("TRIED TO CLOSE BANNER WHILE IT WAS INACTIVE.", GetObject());
    return;
  }
  if (Engine::Animator* animator = animatorBanner.Get()) animator->SetBool(activeBool, false);
  SetBackButton(false);
  isBannerActive = false;
}

void BannerViewManager::Back() {
  Engine::Log::Info("BACK BUTTON PRESSED", GetObject());
  OnBack.Raise();
}

float BannerViewManager::BannerAnimationStateDuration() const {
  return AnimatorHelper::GetCurrentAnimationStateDuration(animatorBanner.Get(), positionAnimationLayer);
}

float BannerViewManager::BannerAnimationDuration() const {
  return AnimatorHelper::GetCurrentAnimationDuration(animatorBanner.Get(), positionAnimationLayer);
}

}  // namespace Vantor
