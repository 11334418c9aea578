// SplashSequence: the logo cards shown one after another when the game starts. Each card fades in,
// stays, and fades out; OnComplete fires after the last one. FadeOutAndClose waits for the sequence
// to end before it fades the whole splash out, so a save retrieved early never cuts a card short.
#pragma once

#include <functional>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_events.h"
#include "ui/ui_root.h"

namespace Tessary {

class SplashSequence : public UIRoot {
 public:
  Engine::Weak<Engine::CanvasGroup> mainGroup;           // covers the whole splash
  std::vector<Engine::Weak<Engine::CanvasGroup>> groups;  // one per logo card, in order
  float groupDuration = 2;    // seconds a card stays fully shown
  float fadeDuration = 0.5f;  // seconds of each fade
  std::function<float(float)> fadeCurve = [](float t) { return t; };  // fade progress 0..1 to opacity progress

  float skipAfter = 1;  // seconds after opening from which a tap or a key ends the cards at once

  Engine::Event<> OnComplete;

  bool SequenceComplete() const { return sequenceComplete_; }
  // Ends the cards now (ignored in the first skipAfter seconds and once they are done).
  void Skip();
  void FadeOutAndClose();  // once the last card is gone: fades the splash out and closes it

 protected:
  void HandleOpen() override;

 private:
  Engine::Routine CardsCR();
  Engine::Routine FadeOutAndCloseCR();
  Engine::Routine FadeCR(Engine::CanvasGroup* group, float from, float to);
  void Complete();
  bool sequenceComplete_ = false;
  double openedAt_ = 0;
  Engine::RoutineHandle cards_;
  Engine::Subscription anyKey_;
};

// On the splash's background: a tap skips the cards.
class SplashSkipArea : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  Engine::Weak<SplashSequence> splash;
  void OnPointerClick(const Engine::PointerEvent&) override {
    if (auto* s = splash.Get()) s->Skip();
  }
};

}  // namespace Tessary
