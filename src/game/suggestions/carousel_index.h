// Index arithmetic of the suggestion carousel, for any number of suggestions: turning wraps around
// modulo the count, and a jump to a suggestion turns the shorter way (forward on a tie).
#pragma once

namespace Vantor::Carousel {

// index + step wrapped into 0..count-1 (0 when count is 0).
inline int Wrap(int index, int step, int count) {
  if (count <= 0) return 0;
  int wrapped = (index + step) % count;
  return wrapped < 0 ? wrapped + count : wrapped;
}

// The direction of a turn from one suggestion to another: +1 forward, -1 back, 0 none.
inline int Direction(int from, int to, int count) {
  if (count <= 0 || from == to) return 0;
  int forward = Wrap(to, -from, count);  // steps forward from `from` to `to`
  return forward <= count - forward ? 1 : -1;
}

}  // namespace Vantor::Carousel
