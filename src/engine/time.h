// Clocks (real, or virtual for tests) and the frame time that game code reads.
#pragma once

#include <cstdint>

namespace Engine {

// Where time comes from: the machine's clocks, or a virtual clock that only moves when told to.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double MonotonicSeconds() const = 0;    // seconds since some fixed start, never going back
  virtual int64_t UtcNowMilliseconds() const = 0;  // wall-clock time, ms since 1970-01-01T00:00:00Z
  virtual bool IsVirtual() const = 0;

  static Clock& Current();            // the clock in force (the real clock unless one was installed)
  static void Install(Clock* clock);  // makes clock current; nullptr restores the real clock
};

// The machine's clocks.
class RealClock final : public Clock {
 public:
  double MonotonicSeconds() const override;
  int64_t UtcNowMilliseconds() const override;
  bool IsVirtual() const override { return false; }
};

// A clock that advances only through Advance(); starts at a fixed date so runs repeat exactly.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(int64_t utcStartMilliseconds = 1767225600000);  // 2026-01-01T00:00:00Z
  double MonotonicSeconds() const override { return seconds_; }
  int64_t UtcNowMilliseconds() const override;
  bool IsVirtual() const override { return true; }
  void Advance(double seconds) { seconds_ += seconds; }

 private:
  int64_t utcStart_;
  double seconds_ = 0;
};

// Frame time as game code sees it; the frame loop updates it at the start of each frame.
struct Time {
  static double time;               // scaled seconds since the loop started
  static double deltaTime;          // scaled seconds of the current frame
  static double unscaledTime;       // real (or virtual) seconds since the loop started
  static double unscaledDeltaTime;  // real (or virtual) seconds of the current frame
  static double timeScale;          // speed of scaled time; 0 pauses it
  static int64_t frameCount;        // frames begun since the loop started
  static void ResetAll();           // back to zero, scale 1 (for a new loop)
};

}  // namespace Engine
