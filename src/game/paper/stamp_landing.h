// StampLanding: a stamp lands when it is shown: its face (child "Face", stretched over the stamp)
// starts 1.15 times its size and settles to it, around its centre, in 120 ms.
#pragma once

#include "engine/object.h"
#include "engine/routine.h"

namespace Vantor::Paper {

class StampLanding : public Engine::Component {
 public:
  float seconds = 0.12f;
  float startScale = 1.15f;

 protected:
  void OnEnable() override { StartRoutine(LandCR()); }

 private:
  Engine::Routine LandCR();
  void Apply(float scale);
};

}  // namespace Vantor::Paper
