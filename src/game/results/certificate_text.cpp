/*
 * Turns a play time and the engine clock's date into the fixed-width strings printed on the
 * certificate.
 */
#include "game/results/certificate_text.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/time.h"

namespace Vantor::CertificateText {

std::string GetTimeInMinutesSeconds(double seconds) {
  // Must come before the cast, since converting NaN or infinity to an integer is undefined.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  auto whole = static_cast<long long>(std::floor(seconds));
  char text[48];
  std::snprintf(text, sizeof text, "%02lldm:%02llds", whole / 60, whole % 60);
  return text;
}

std::string FormatDate(int year, int month, int day, bool english) {
  char text[32];
  if (english)
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
  else
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
  return text;
}

std::string Today(bool english) {
  std::time_t now = static_cast<std::time_t>(Engine::Clock::Current().UtcNowMilliseconds() / 1000);
  std::tm local{};
  // tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
  localtime_r(&now, &local);
  return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, english);
}

}  // namespace Vantor::CertificateText
