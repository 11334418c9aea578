// LocalSaveMetadata: the record of "meta.json" beside a local save: its serial number, when it
// was written ("yyyy-MM-ddTHH:mm:ss.fffZ") and, for a logged-in player's save, whether the online
// store has yet to accept it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "saving/serializer.h"

namespace Tessary {

struct LocalSaveMetadata {
  int64_t SerialNumber = 0;  // serial number of the local save
  std::string Updated;       // UTC time of the write, "yyyy-MM-ddTHH:mm:ss.fffZ"
  // "pendingRemote": true while the online store has not accepted this save (left out otherwise).
  std::optional<bool> PendingRemote;

  void Serialize(Serializer& serializer);  // "serialNumber", "updated"[, "pendingRemote"]
  friend bool operator==(const LocalSaveMetadata&, const LocalSaveMetadata&) = default;
};

}  // namespace Tessary
