/*
 * Tables for the carousel's index arithmetic: where a step lands, and which way a jump turns.
 */
#include <gtest/gtest.h>

#include "game/suggestions/carousel_index.h"

namespace {

using namespace Vantor;

TEST(CarouselIndex, TurnsWrapModuloTheCount) {
  struct Case {
    int index, step, count, expected;
  };
  // From 0, step -1 of 3 gives 2, where C++ % alone would leave -1. A count of 0 gives 0.
  for (const Case& c : {Case{2, 1, 3, 0}, Case{0, -1, 3, 2}, Case{1, 1, 3, 2}, Case{0, 1, 1, 0}, Case{1, -1, 2, 0},
                        Case{0, -1, 2, 1}, Case{4, 1, 5, 0}, Case{0, 1, 0, 0}, Case{0, -1, 0, 0}})
    EXPECT_EQ(Carousel::Wrap(c.index, c.step, c.count), c.expected) << c.index << " " << c.step << " " << c.count;
}

TEST(CarouselIndex, AJumpTurnsTheShorterWay) {
  struct Case {
    int from, to, count, expected;
  };
  // 0 to 2 of 3 is -1, one step back against two forward. With two items the ways tie and 1 is
  // expected.
  for (const Case& c : {Case{0, 1, 3, 1}, Case{1, 0, 3, -1}, Case{2, 0, 3, 1}, Case{0, 2, 3, -1}, Case{1, 1, 3, 0},
                        Case{0, 1, 2, 1}, Case{1, 0, 2, 1}, Case{0, 3, 5, -1}, Case{0, 0, 0, 0}})
    EXPECT_EQ(Carousel::Direction(c.from, c.to, c.count), c.expected) << c.from << "->" << c.to << " of " << c.count;
}

}  // namespace
