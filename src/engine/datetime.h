// Date-times with millisecond precision, and their UTC text "yyyy-MM-ddTHH:mm:ss.fffZ" both ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class DateTime {
 public:
  // Whether the value is known to be UTC, local time, or neither.
  enum class Kind { Unspecified = 0, Utc = 1, Local = 2 };

  DateTime() = default;  // 0001-01-01T00:00:00.000, unspecified kind
  static DateTime FromUnixMilliseconds(int64_t ms, Kind kind = Kind::Utc);
  // Seconds since 1970 (a fraction keeps its milliseconds); nullopt outside the years 1 to 9999
  // and for NaN, so no outside value can overflow the milliseconds.
  static std::optional<DateTime> FromUnixSeconds(double seconds, Kind kind = Kind::Utc);
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0, Kind kind = Kind::Utc);
  static DateTime UtcNow();  // now on the engine clock (the virtual clock in tests)

  // Reads "yyyy-MM-ddTHH:mm:ss[.f…][Z|±hh:mm]"; a text with an offset or "Z" gives a UTC value.
  static std::optional<DateTime> ParseIso(std::string_view text);
  std::string ToIsoString() const;  // "yyyy-MM-ddTHH:mm:ss.fffZ" (the value taken as UTC)
  std::string ToString() const;     // "yyyy-MM-dd HH:mm:ss", the plain form for logs and comparisons

  int64_t UnixMilliseconds() const { return ms_; }
  Kind GetKind() const { return kind_; }
  DateTime WithKind(Kind kind) const { return DateTime(ms_, kind); }
  DateTime AddMilliseconds(int64_t ms) const { return DateTime(ms_ + ms, kind_); }

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ms_ == b.ms_ && a.kind_ == b.kind_; }
  friend bool operator<(const DateTime& a, const DateTime& b) { return a.ms_ < b.ms_; }

 private:
  DateTime(int64_t ms, Kind kind) : ms_(ms), kind_(kind) {}
  static constexpr int64_t kMinMs = -62135596800000;  // 0001-01-01T00:00:00Z
  int64_t ms_ = kMinMs;
  Kind kind_ = Kind::Unspecified;
};

}  // namespace Engine
