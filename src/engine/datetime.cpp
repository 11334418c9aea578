#include "engine/datetime.h"

#include <cmath>
#include <cstdio>

#include "engine/time.h"

namespace Engine {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // therefore belong to the year before. 1970-01-01 becomes day 306 of year 1969, in era 4 with
  // 135080 days into it, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
// The inverse of DaysFromCivil. Day 0 gives era 4, year 1969 and day 306 of the March-based year;
// mp = 10 then maps to month 1, and the last line moves the year on to 1970.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}
// Plain division rounds toward zero, which would put times before 1970 on the wrong day. With
// flooring, -1 ms is day -1 with 86399999 ms left, so Split gives 1969-12-31 23:59:59.999.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
unsigned DaysInMonth(int64_t y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

struct Parts {
  int64_t year;
  unsigned month, day;
  int hour, minute, second, ms;
};
Parts Split(int64_t unixMs) {
  int64_t days = FloorDiv(unixMs, 86400000);
  int64_t rest = unixMs - days * 86400000;
  Parts p{};
  CivilFromDays(days, p.year, p.month, p.day);
  p.hour = int(rest / 3600000);
  p.minute = int(rest / 60000 % 60);
  p.second = int(rest / 1000 % 60);
  p.ms = int(rest % 1000);
  return p;
}

// Reads exactly count digits, and moves i on only when all of them are there.
bool ReadDigits(std::string_view t, size_t& i, size_t count, int& out) {
  if (i + count > t.size()) return false;
  out = 0;
  for (size_t k = 0; k < count; ++k) {
    char c = t[i + k];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  i += count;
  return true;
}
bool Expect(std::string_view t, size_t& i, char c) {
  if (i >= t.size() || t[i] != c) return false;
  ++i;
  return true;
}
}  // namespace

DateTime DateTime::FromUnixMilliseconds(int64_t ms, Kind kind) { return DateTime(ms, kind); }

std::optional<DateTime> DateTime::FromUnixSeconds(double seconds, Kind kind) {
  constexpr double kMaxMs = 253402300799999.0;  // 9999-12-31T23:59:59.999Z
  double ms = std::round(seconds * 1000.0);
  if (!(ms >= static_cast<double>(kMinMs) && ms <= kMaxMs)) return std::nullopt;
  return DateTime(static_cast<int64_t>(ms), kind);
}

// Fields are summed without range checks, so hour 24 rolls into the next day; ParseIso does its
// own checking first.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             Kind kind) {
  int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
  return DateTime(((days * 24 + hour) * 60 + minute) * 60000 + second * 1000 + millisecond, kind);
}

DateTime DateTime::UtcNow() { return DateTime(Clock::Current().UtcNowMilliseconds(), Kind::Utc); }

std::optional<DateTime> DateTime::ParseIso(std::string_view t) {
  size_t i = 0;
  int y, mo, d, h, mi, s, ms = 0;
  if (!ReadDigits(t, i, 4, y) || !Expect(t, i, '-') || !ReadDigits(t, i, 2, mo) || !Expect(t, i, '-') ||
      !ReadDigits(t, i, 2, d) || !Expect(t, i, 'T') || !ReadDigits(t, i, 2, h) || !Expect(t, i, ':') ||
      !ReadDigits(t, i, 2, mi) || !Expect(t, i, ':') || !ReadDigits(t, i, 2, s))
    return std::nullopt;
  // The month is tested first because DaysInMonth indexes its table with it.
  if (mo < 1 || mo > 12 || d < 1 || unsigned(d) > DaysInMonth(y, unsigned(mo)) || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  if (i < t.size() && t[i] == '.') {
    ++i;
    size_t start = i;
    // The first digit is worth 100 ms, so ".5" is 500. After three digits the scale reaches 0, so
    // ".1239" gives 123: further digits are read but add nothing.
    int scale = 100;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      ms += (t[i] - '0') * scale;
      scale /= 10;
      ++i;
    }
    if (i == start) return std::nullopt;
  }
  Kind kind = Kind::Unspecified;
  int offsetMinutes = 0;
  if (i < t.size() && t[i] == 'Z') {
    kind = Kind::Utc;
    ++i;
  } else if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    int sign = t[i] == '-' ? -1 : 1, oh, om;
    ++i;
    if (!ReadDigits(t, i, 2, oh) || !Expect(t, i, ':') || !ReadDigits(t, i, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    offsetMinutes = sign * (oh * 60 + om);
    kind = Kind::Utc;
  }
  // Leftover characters make the whole text invalid.
  if (i != t.size()) return std::nullopt;
  DateTime value = FromParts(y, mo, d, h, mi, s, ms, kind);
  // Local time minus its offset is UTC: 12:00+02:00 has an offset of 120 minutes and becomes
  // 10:00.
  return value.AddMilliseconds(-int64_t(offsetMinutes) * 60000);
}

std::string DateTime::ToIsoString() const {
  Parts p = Split(ms_);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<long long>(p.year), p.month,
                p.day, p.hour, p.minute, p.second, p.ms);
  return buf;
}

// Milliseconds are cut off, not rounded, so 59.999 seconds prints as 59.
std::string DateTime::ToString() const {
  Parts p = Split(ms_);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(p.year), p.month, p.day,
                p.hour, p.minute, p.second);
  return buf;
}

}  // namespace Engine
