// The seedable uniform random source every random choice of the game draws from.
#pragma once

#include <cstdint>

namespace Engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9e3779b97f4a7c15ull) { Seed(seed); }

  static Random& Global();          // the engine's one shared source (identifiers, file names)
  // The source of the game's own random choices (which line an interview offers, ...): seeding it
  // replays a play-through without making identifiers repeat.
  static Random& Play();
  void Seed(uint64_t seed);         // restarts the sequence; the same seed gives the same sequence
  uint32_t Next32();                // uniform over all 32-bit values
  double Value();                   // uniform in [0, 1]
  int Range(int minInclusive, int maxExclusive);       // uniform integer; min when the range is empty
  float Range(float minInclusive, float maxInclusive);  // uniform float

 private:
  uint64_t state_[2]{};
};

}  // namespace Engine
