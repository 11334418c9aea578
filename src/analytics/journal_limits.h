// What keeps a journal acceptable to the events service: limits on its size and its number of
// events, and the check every event passes before it is recorded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "analytics/client_event.h"

namespace Tessary::JournalLimits {

// A journal holding this many events, or whose file would grow past MAX_JOURNAL_BYTES, is closed
// and a new one receives the next event. Both keep an upload far below the service's 8 MiB limit.
inline constexpr size_t MAX_JOURNAL_EVENTS = 500;
inline constexpr size_t MAX_JOURNAL_BYTES = 512 * 1024;
// The largest event (its journal text) that is recorded at all.
inline constexpr size_t MAX_EVENT_BYTES = 64 * 1024;

// Why the events service would refuse this event (its journal text being eventBytes long): an empty
// name or category, a time stamp that is not "yyyy-MM-ddTHH:mm:ss.fffZ", an attribute without a
// name or with an unknown value type, or too large an event. None when it is acceptable.
std::optional<std::string> RefusalOf(const ClientEvent& event, size_t eventBytes);

}  // namespace Tessary::JournalLimits
