/*
 * Pins down the text forms and edge cases of the engine's small value types, plus its random
 * numbers and log capture. The text types are checked both ways, formatting and parsing, and then
 * against near-miss strings that must yield no value. Time is read from the virtual clock of a
 * Runtime, and random sequences come from fixed seeds, so results repeat from run to run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/base64.h"
#include "engine/datetime.h"
#include "engine/guid.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"

namespace {

TEST(GuidTest, TextFormAndParsing) {
  auto guid = Engine::Guid::NewGuid();
  std::string text = guid.ToString();
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text[8], '-');
  EXPECT_EQ(text[14], '4');  // version 4
  for (char c : text) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << text;
  EXPECT_EQ(Engine::Guid::Parse(text), guid);
  // Parsing accepts upper-case digits, but the text form is always lower case.
  EXPECT_EQ(Engine::Guid::Parse("0A1B2C3D-0000-0000-0000-00000000000F")->ToString(),
            "0a1b2c3d-0000-0000-0000-00000000000f");
  EXPECT_EQ(Engine::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(Engine::Guid().IsEmpty());
  // Near misses: nothing at all, no dashes, a letter beyond f, one digit too many, and braces.
  for (auto bad : {"", "0a1b2c3d00000000000000000000000000000", "0a1b2c3d-0000-0000-0000-00000000000g",
                   "0a1b2c3d-0000-0000-0000-0000000000000", "{0a1b2c3d-0000-0000-0000-000000000000}"})
    EXPECT_FALSE(Engine::Guid::Parse(bad).has_value()) << bad;
  EXPECT_NE(Engine::Guid::NewGuid(), Engine::Guid::NewGuid());
}

TEST(Base64Test, RoundTripsAndRejectsBadText) {
  struct Case {
    std::string bytes, text;
  };
  // The last case needs its explicit length of 3, since the literal starts with a zero byte and
  // would otherwise become an empty string.
  for (auto& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                  Case{"foob", "Zm9vYg=="}, Case{std::string("\x00\xff\x10", 3), "AP8Q"}}) {
    EXPECT_EQ(Engine::Base64::Encode(c.bytes), c.text);
    EXPECT_EQ(Engine::Base64::Decode(c.text), c.bytes);
  }
  // In turn: a group of three, too much padding, a character outside the alphabet, and padding
  // before data.
  for (auto bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9"}) EXPECT_FALSE(Engine::Base64::Decode(bad).has_value()) << bad;
}

TEST(DateTimeTest, UtcTextBothWays) {
  auto t = Engine::DateTime::FromParts(2024, 2, 29, 23, 5, 9, 7);
  EXPECT_EQ(t.ToIsoString(), "2024-02-29T23:05:09.007Z");
  EXPECT_EQ(Engine::DateTime::ParseIso("2024-02-29T23:05:09.007Z"), t);
  // 01:05 at +02:00 is 23:05 UTC on the day before, which in a leap year is 29 February.
  EXPECT_EQ(Engine::DateTime::ParseIso("2024-03-01T01:05:09.007+02:00")->ToIsoString(), "2024-02-29T23:05:09.007Z");
  // The fraction .5 means 500 ms, not 5, and times before 1970 count down from zero.
  EXPECT_EQ(Engine::DateTime::ParseIso("1969-12-31T23:59:59.5Z")->UnixMilliseconds(), -500);
  EXPECT_EQ(Engine::DateTime::ParseIso("2024-01-01T00:00:00")->GetKind(), Engine::DateTime::Kind::Unspecified);
  EXPECT_EQ(Engine::DateTime().ToIsoString(), "0001-01-01T00:00:00.000Z");
  // Among these, 2023 has no 29 February, hour 24 is out of range, and a dot must be followed by
  // digits.
  for (auto bad : {"", "2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z", "2024-01-01 00:00:00Z",
                   "2024-01-01T24:00:00Z", "2024-01-01T00:00:00.Z", "2024-01-01T00:00:00Zjunk"})
    EXPECT_FALSE(Engine::DateTime::ParseIso(bad).has_value()) << bad;
}

TEST(DateTimeTest, NowFollowsTheVirtualClock) {
  Engine::Runtime runtime;
  auto before = Engine::DateTime::UtcNow();
  EXPECT_EQ(before.ToIsoString(), "2026-01-01T00:00:00.000Z");
  runtime.RunFor(90);
  EXPECT_NEAR(static_cast<double>(Engine::DateTime::UtcNow().UnixMilliseconds() - before.UnixMilliseconds()), 90000, 20);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
  Engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    differs |= x != c.Range(3, 7);
    double v = a.Value();
    // The result is dropped, but b must draw as often as a or their next Range calls would no
    // longer match.
    b.Value();
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
  }
  EXPECT_TRUE(differs);
  // An empty range gives back its bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(a.Range(0, 4));
  // The upper bound is exclusive: 4 never turns up, while all four lower values do.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(LogTest, CaptureCollectsLinesWithLevelAndContext) {
  Engine::LogCapture outer;
  {
    Engine::LogCapture inner;
    Engine::Log::Warning("[SaveManager] odd", "SaveManager");
    ASSERT_EQ(inner.Entries().size(), 1u);
    EXPECT_EQ(inner.Entries()[0].context, "SaveManager");
  }
  Engine::Log::Error("failed");
  EXPECT_TRUE(outer.Contains(Engine::LogLevel::Error, "failed"));
  // The inner capture took the warning for itself; once it is gone, lines reach the outer one
  // again.
  EXPECT_FALSE(outer.Contains(Engine::LogLevel::Warning, "odd"));
}

}  // namespace
