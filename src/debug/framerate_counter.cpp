/*
 * Averages frame times over spans of at least one second and passes each result to a callback.
 */
#include "debug/framerate_counter.h"

namespace Brindle::Debugging {

void FramerateCounter::Tick(double now, int32_t targetFrameRate) {
  if (start_ < 0) {  // the first tick starts the span; frames count from the next one
    start_ = now;
    frames_ = 0;
    return;
  }
  ++frames_;
  double elapsed = now - start_;
  if (elapsed < 1.0) return;
  Entry entry;
  // For example, 30 frames in 1.2 seconds give 40 ms and 25 frames per second; the integer
  // conversion drops fractions.
  entry.AvgMillisecs = static_cast<float>(elapsed * 1000.0 / frames_);
  entry.FramesPerSecond = entry.AvgMillisecs > 0 ? static_cast<int32_t>(1000.0f / entry.AvgMillisecs) : 0;
  entry.Desired = targetFrameRate > 0 ? targetFrameRate : EXPECTED_FRAMERATE;
  entry.PercentOfDesired = static_cast<float>(entry.FramesPerSecond) / static_cast<float>(entry.Desired);
  latest_ = entry;
  start_ = now;
  frames_ = 0;
  if (onNewEntry) onNewEntry(latest_);
}

}  // namespace Brindle::Debugging
