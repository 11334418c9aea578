// The printf-based shortest form gives exactly the text of std::to_chars, so every platform
// writes saves and events alike.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/number_text.h"

namespace {

// The reference text: to_chars without a precision writes the shortest digits that read back as
// the same value. It adds no terminating zero, so the length comes from the returned pointer.
template <typename F>
std::string ByToChars(F value) {
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

TEST(NumberText, KnownValuesReadAsExpected) {
  struct Case {
    double value;
    const char* text;
  };
  // The shorter of fixed and scientific form wins, and fixed wins a tie: 1e-04 (5 characters)
  // beats 0.0001 (6), while 0.00012 and 1.2e-04 both take 7, so it stays fixed.
  const Case cases[] = {
      {0.0, "0"},         {-0.0, "-0"},          {0.1, "0.1"},       {-2.5, "-2.5"},
      {1e20, "1e+20"},    {123456.0, "123456"},  {0.0001, "1e-04"},  {0.00012, "0.00012"},
      {1e-300, "1e-300"}, {1.0 / 3, "0.3333333333333333"},            {5e-324, "5e-324"},
      {1e22, "1e+22"},    {1234567e10, "1.234567e+16"},  {-1154164719616.0, "-1154164719616"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Engine::detail::ShortestNumberTextByPrintf(c.value, false), c.text) << c.value;
    EXPECT_EQ(Engine::ShortestNumberText(c.value), c.text) << c.value;
  }
  // The flag asks for float precision; widened to double, 0.1f would need many more digits than
  // "0.1".
  EXPECT_EQ(Engine::detail::ShortestNumberTextByPrintf(0.1f, true), "0.1");
  EXPECT_EQ(Engine::detail::ShortestNumberTextByPrintf(std::numeric_limits<double>::infinity(), false), "inf");
}

TEST(NumberText, MatchesToCharsOverRandomDoublesAndFloats) {
  // A fixed seed, so a failure comes back with the same inputs.
  std::mt19937_64 random(17);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double d = std::bit_cast<double>(bits);
    float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
    if (std::isfinite(d)) {
      ASSERT_EQ(Engine::detail::ShortestNumberTextByPrintf(d, false), ByToChars(d)) << bits;
    }
    if (std::isfinite(f)) {
      ASSERT_EQ(Engine::detail::ShortestNumberTextByPrintf(f, true), ByToChars(f)) << bits;
    }
    // Values of everyday size, where fixed and scientific forms compete.
    double everyday = std::ldexp(static_cast<double>(bits >> 11), -53) * std::pow(10.0, static_cast<int>(bits % 24) - 8);
    // The top 53 bits make a fraction in [0, 1), scaled by a power of ten from -8 to 15.
    ASSERT_EQ(Engine::detail::ShortestNumberTextByPrintf(everyday, false), ByToChars(everyday)) << everyday;
  }
}

}  // namespace
