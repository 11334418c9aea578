/*
 * Formats a UTC time as local date and time, month first with a 12-hour clock in English and day
 * first with a 24-hour clock otherwise.
 */
#include "ui/dialogs/local_time_text.h"

#include <cstdio>
#include <ctime>

#include "text_audio/language_manager.h"

namespace Tessary {

std::string LocalTimeText(const Engine::DateTime& utc) {
  std::time_t seconds = static_cast<std::time_t>(utc.UnixMilliseconds() / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // English stays the choice when no language is known.
  bool english = true;
  if (auto* languages = Brindle::LanguageManager::Instance())
    if (languages->Current()) english = languages->Current()->GetLanguageCode().ToString() == "en";
  char text[48];
  if (english) {
    // Hours 0 and 12 both show as 12: 00:05 gives 12:05 AM, 12:05 gives 12:05 PM and 15:05 gives
    // 3:05 PM.
    int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d %s", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                  hour, local.tm_min, local.tm_hour < 12 ? "AM" : "PM");
  } else {
    std::snprintf(text, sizeof text, "%d/%d/%04d %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                  local.tm_hour, local.tm_min);
  }
  return text;
}

std::string LocalTimeText(const std::optional<Engine::DateTime>& utc) { return utc ? LocalTimeText(*utc) : std::string(); }

}  // namespace Tessary
