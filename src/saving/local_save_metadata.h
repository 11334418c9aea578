// LocalSaveMetadata: the record of "meta.json" beside a local save: its serial number and when it
// was written ("yyyy-MM-ddTHH:mm:ss.fffZ").
#pragma once

#include <cstdint>
#include <string>

#include "saving/serializer.h"

namespace Tessary {

struct LocalSaveMetadata {
  int64_t SerialNumber = 0;  // serial number of the local save
  std::string Updated;       // UTC time of the write, "yyyy-MM-ddTHH:mm:ss.fffZ"

  void Serialize(Serializer& serializer);  // "serialNumber", "updated"
  friend bool operator==(const LocalSaveMetadata&, const LocalSaveMetadata&) = default;
};

}  // namespace Tessary
