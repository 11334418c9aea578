/*
 * Supplies the real and virtual clocks, the switch between them and the storage for frame time.
 */
#include "engine/time.h"

#include <chrono>

namespace Engine {

namespace {
RealClock realClock;
Clock* currentClock = nullptr;
}  // namespace

Clock& Clock::Current() { return currentClock ? *currentClock : realClock; }
// Only the pointer is kept, so an installed clock must stay alive until another one or nullptr
// replaces it.
void Clock::Install(Clock* clock) { currentClock = clock; }

double RealClock::MonotonicSeconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
int64_t RealClock::UtcNowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

VirtualClock::VirtualClock(int64_t utcStartMilliseconds) : utcStart_(utcStartMilliseconds) {}
// The cast drops fractions of a millisecond: 1.2345 seconds adds 1234 to the start.
int64_t VirtualClock::UtcNowMilliseconds() const { return utcStart_ + static_cast<int64_t>(seconds_ * 1000.0); }

double Time::time = 0;
double Time::deltaTime = 0;
double Time::unscaledTime = 0;
double Time::unscaledDeltaTime = 0;
double Time::timeScale = 1;
int64_t Time::frameCount = 0;

void Time::ResetAll() {
  time = deltaTime = unscaledTime = unscaledDeltaTime = 0;
  timeScale = 1;
  frameCount = 0;
}

}  // namespace Engine
