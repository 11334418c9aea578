// RawSaveState: one stored copy of a save state (local or remote): its serial number, its JSON
// text and when it was written.
#pragma once

#include <cstdint>
#include <string>

#include "engine/datetime.h"

namespace Tessary {

struct RawSaveState {
  int64_t SerialNumber = 0;  // serial number of this copy
  std::string State;         // the JSON text of the state
  Engine::DateTime Updated;  // when the copy was written (UTC)

  // Equal when the serial numbers, the Updated texts (to the second) with their kinds, and the texts match.
  friend bool operator==(const RawSaveState& a, const RawSaveState& b);
  // Hashing is not supported: always throws std::logic_error("Not implemented").
  [[noreturn]] size_t GetHashCode() const;
  // "<serial> <kind> <updated> \n <state>", for logs.
  std::string ToString() const;
};

// The name of a date-time kind ("Unspecified", "Utc", "Local").
const char* DateTimeKindName(Engine::DateTime::Kind kind);

}  // namespace Tessary
