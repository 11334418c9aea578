/*
 * Sums frame time while the component is enabled; enabling and disabling it starts and pauses the
 * count.
 */
#include "game/suggestions/timer.h"

#include "engine/time.h"

namespace Vantor {

void Timer::Awake() { SetEnabled(false); }

void Timer::Activate() {
  startTime = Engine::Time::time;
  SetEnabled(true);
}

void Timer::Deactivate() { SetEnabled(false); }

void Timer::Update() { elapsedTime += Engine::Time::deltaTime; }

}  // namespace Vantor
