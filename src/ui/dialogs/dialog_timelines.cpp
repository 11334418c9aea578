/*
 * Restarts timelines, waits for them to stop and toggles objects, treating a missing target as
 * nothing to do.
 */
#include "ui/dialogs/dialog_timelines.h"

namespace Tessary::DialogTimelines {

void Play(const Engine::Weak<Engine::Timeline>& timeline) {
  if (auto* t = timeline.Get()) {
    t->Stop();
    t->Play();
  }
}

Engine::Routine PlayAndWait(Engine::Weak<Engine::Timeline> timeline) {
  if (!timeline.Get()) co_return;
  Play(timeline);
  Engine::Until stopped([timeline] {
    auto* t = timeline.Get();
    // A timeline destroyed while playing also ends the wait, so a closing dialog is not held up.
    return !t || !t->IsPlaying();
  });
  co_await stopped;
}

void Show(const Engine::Weak<Engine::Object>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace Tessary::DialogTimelines
