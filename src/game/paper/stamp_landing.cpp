#include "game/paper/stamp_landing.h"

#include <algorithm>

#include "engine/time.h"

namespace Vantor::Paper {

void StampLanding::Apply(float scale) {
  if (Engine::Object* face = GetObject()->Find("Face")) face->Transform().localScale = {scale, scale};
}

Engine::Routine StampLanding::LandCR() {
  for (double t = 0; t < seconds; t += Engine::Time::unscaledDeltaTime) {
    float k = static_cast<float>(std::clamp(t / seconds, 0.0, 1.0));
    Apply(startScale + (1 - startScale) * (1 - (1 - k) * (1 - k)));  // eased out
    co_await Engine::NextFrame();
  }
  Apply(1);
}

}  // namespace Vantor::Paper
