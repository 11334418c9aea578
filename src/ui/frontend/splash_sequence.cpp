/*
 * Plays the logo cards in a routine that ends in Complete, which Skip can reach early.
 * sequenceComplete_ joins the two ways: it makes later skips do nothing and lets a waiting
 * FadeOutAndClose go ahead. Opening clears that flag and starts the cards from the first one.
 */
#include "ui/frontend/splash_sequence.h"

#include <algorithm>

#include "engine/time.h"
#include "engine/ui/event_system.h"

namespace Tessary {

void SplashSequence::HandleOpen() {
  if (auto* object = GetObject()) object->SetActive(true);
  if (auto* main = mainGroup.Get()) main->alpha = 1;
  sequenceComplete_ = false;
  for (auto& card : groups)
    if (auto* g = card.Get()) g->alpha = 0;
  openedAt_ = Engine::Time::unscaledTime;
  cards_ = StartRoutine(CardsCR());
  anyKey_ = Engine::EventSystem::Current().OnKeyDown.Scoped([this](Engine::Key, Engine::KeyMods) { Skip(); });
  SetIsOpen(true);
  DispatchOnOpen();
}

Engine::Routine SplashSequence::CardsCR() {
  for (auto& card : groups) {
    Engine::CanvasGroup* group = card.Get();
    if (!group) continue;
    group->GetObject()->SetActive(true);
    co_await FadeCR(group, 0, 1);
    co_await Engine::Seconds(groupDuration);
    co_await FadeCR(group, 1, 0);
    group->GetObject()->SetActive(false);
  }
  Complete();
}

void SplashSequence::Complete() {
  anyKey_.Reset();
  sequenceComplete_ = true;
  OnComplete.Raise();
}

void SplashSequence::Skip() {
  // Opened at 10 with skipAfter 1, a key at 10.6 is ignored and one at 11 ends the cards.
  if (sequenceComplete_ || !IsOpen() || Engine::Time::unscaledTime - openedAt_ < skipAfter) return;
  // Stopped first, or the routine would go on fading cards and raise OnComplete a second time.
  cards_.Stop();
  for (auto& card : groups)
    if (auto* g = card.Get()) {
      g->alpha = 0;
      g->GetObject()->SetActive(false);
    }
  Complete();
}

Engine::Routine SplashSequence::FadeCR(Engine::CanvasGroup* group, float from, float to) {
  // The fade spans many frames, so the group is looked up again after each wait in case it has
  // gone.
  Engine::Weak<Engine::CanvasGroup> target(group);
  double t = 0;
  while (t < fadeDuration) {
    if (auto* g = target.Get())
      g->alpha = from + std::clamp(fadeCurve ? fadeCurve(static_cast<float>(t / fadeDuration)) : 1.0f, 0.0f, 1.0f) * (to - from);
    t += Engine::Time::deltaTime;
    co_await Engine::EndOfFrame();
  }
  if (auto* g = target.Get()) g->alpha = to;
}

void SplashSequence::FadeOutAndClose() { StartRoutine(FadeOutAndCloseCR()); }

Engine::Routine SplashSequence::FadeOutAndCloseCR() {
  co_await Engine::Until([this] { return sequenceComplete_; });
  if (auto* main = mainGroup.Get()) co_await FadeCR(main, 1, 0);
  UIRoot::Close();
}

}  // namespace Tessary
