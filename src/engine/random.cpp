#include "engine/random.h"

#include <chrono>

namespace Engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
}  // namespace

Random& Random::Global() {
  static Random global(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return global;
}

Random& Random::Play() {
  static Random play(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ 0x5eed);
  return play;
}

void Random::Seed(uint64_t seed) {
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

uint32_t Random::Next32() {  // xoroshiro128+
  uint64_t s0 = state_[0], s1 = state_[1];
  uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
  state_[1] = (s1 << 37) | (s1 >> 27);
  return static_cast<uint32_t>(result >> 32);
}

// The divisor is the largest 32-bit value, so the top draw gives exactly 1.
double Random::Value() { return Next32() / 4294967295.0; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiplying by the span and keeping the high half scales without a modulo: for Range(0, 6), a
  // draw of 2147483648 gives 3.
  return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(Next32()) * span) >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + static_cast<float>(Value()) * (maxInclusive - minInclusive);
}

}  // namespace Engine
