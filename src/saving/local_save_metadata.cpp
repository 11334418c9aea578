#include "saving/local_save_metadata.h"

namespace Tessary {

void LocalSaveMetadata::Serialize(Serializer& serializer) {
  serializer.Field("serialNumber", SerialNumber);
  serializer.Field("updated", Updated);
  serializer.Field("pendingRemote", PendingRemote, FieldOptions::Optional);
}

}  // namespace Tessary
