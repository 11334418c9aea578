/*
 * A close with a hide timeline runs a routine that plays it and waits, and the routine's
 * completion callback then calls the base close; an open shows the screen first and then plays the
 * show timeline.
 */
#include "ui/ui_timelined.h"

namespace Tessary {

bool UITimelined::IsAnimatingOff() const {
  auto* off = m_toOffTimeline.Get();
  return off && off->IsPlaying();
}

void UITimelined::HandleOpen() {
  if (m_routine.IsRunning()) {  // reopened during the hide: cancel it
    ++hide_;
    m_routine.Stop();
    if (auto* off = m_toOffTimeline.Get()) off->Stop();
  }
  UIBase::HandleOpen();
  if (auto* on = m_toOnTimeline.Get()) {
    on->Stop();
    on->Play();
  }
}

void UITimelined::HandleClose() {
  if (!m_toOffTimeline) {
    UIBase::HandleClose();
    return;
  }
  // The first hide captures 1; a reopening raises hide_ to 2 before it stops the routine, so a
  // callback that still runs finds 1 != 2 and leaves the screen shown.
  int id = ++hide_;
  m_routine.Replace(*this, HideCR());
  Engine::Weak<UITimelined> self = this;
  m_routine.OnDone([self, id](bool) {
    auto* screen = self.Get();
    if (screen && id == screen->hide_) screen->UIBase::HandleClose();
  });
}

Engine::Routine UITimelined::HideCR() {
  if (auto* off = m_toOffTimeline.Get()) {
    off->Stop();
    off->Play();
  }
  co_await Engine::Until([this] { return !IsAnimatingOff(); });
}

}  // namespace Tessary
