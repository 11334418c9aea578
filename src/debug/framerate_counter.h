// FramerateCounter: counts frames and, once a second or more has passed, reports the frame rate
// and the average frame time of that span.
#pragma once

#include <cstdint>
#include <functional>

namespace Brindle::Debugging {

class FramerateCounter {
 public:
  static constexpr int32_t EXPECTED_FRAMERATE = 30;  // the target when the application sets none

  struct Entry {
    int32_t FramesPerSecond = 0;
    float AvgMillisecs = 0;
    float PercentOfDesired = 0;  // 1 = on target
    int32_t Desired = EXPECTED_FRAMERATE;
  };

  std::function<void(const Entry&)> onNewEntry;

  // Counts one frame at this moment (unscaled seconds); pushes an entry once a second has passed.
  void Tick(double nowSeconds, int32_t targetFrameRate);
  const Entry& Latest() const { return latest_; }

 private:
  double start_ = -1;
  int frames_ = 0;
  Entry latest_;
};

}  // namespace Brindle::Debugging
