// Timer: counts the seconds it is enabled (scaled game time), across every activation; nothing
// resets it, so time from earlier openings of the suggestion screen in the same scene counts.
#pragma once

#include "engine/object.h"

namespace Vantor {

class Timer : public Engine::Component {
 public:
  double startTime = 0;    // game time of the latest activation
  double elapsedTime = 0;  // seconds counted so far

  void Activate();    // counts from now on
  void Deactivate();  // stops counting
  double StartTime() const { return startTime; }
  double ElapsedTime() const { return elapsedTime; }

 protected:
  void Awake() override;   // a new timer waits to be activated
  void Update() override;
};

}  // namespace Vantor
