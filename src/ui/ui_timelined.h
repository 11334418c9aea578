// UITimelined: a managed screen that plays a timeline when it opens and another before it hides.
// IsOpen stays true while the hide timeline plays.
#pragma once

#include "engine/anim/timeline.h"
#include "engine/routine.h"
#include "ui/ui_base.h"

namespace Tessary {

class UITimelined : public UIBase {
 public:
  Engine::Weak<Engine::Timeline> m_toOnTimeline;   // optional
  Engine::Weak<Engine::Timeline> m_toOffTimeline;  // optional: without it the screen hides at once

  bool IsAnimatingOff() const;  // the hide timeline is playing
  bool IsNotAnimatingOff() const { return !IsAnimatingOff(); }
  bool IsClosing() const override { return m_routine.IsRunning(); }

 protected:
  void HandleOpen() override;   // shows the screen and plays the show timeline
  void HandleClose() override;  // plays the hide timeline, then hides the screen

 private:
  Engine::Routine HideCR();
  Engine::RoutineHandle m_routine;
  int hide_ = 0;  // counts hides, so one cancelled by a reopening does not finish
};

}  // namespace Tessary
