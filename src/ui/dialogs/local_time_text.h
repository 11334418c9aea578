// The text a dialog shows for a save's time: converted to the device's local time, in the current
// language's order ("12/24/2026 9:05 PM" in English, "24/12/2026 21:05" in Spanish).
#pragma once

#include <optional>
#include <string>

#include "engine/datetime.h"

namespace Tessary {

std::string LocalTimeText(const Engine::DateTime& utc);
std::string LocalTimeText(const std::optional<Engine::DateTime>& utc);  // empty when none

}  // namespace Tessary
