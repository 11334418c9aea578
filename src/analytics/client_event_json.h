// The two JSON forms of the event records, written and read by the project's serializer: the upload
// body (server destination, write-only) and the journal file form (journal destination).
#pragma once

#include <stdexcept>
#include <string>

#include "analytics/client_event.h"

namespace Tessary {

// Thrown when a stored record cannot be read: not JSON, a missing member, a member of the wrong type.
class EventRecordFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace EventJson {

// A batch as the outermost record in the form of the destination: the upload body for Server.
std::string WriteBatch(const ClientEventBatch& batch, ClientEventSerializationContext context);
// One event as a nested record (no "__serializerVersion") in the form of the destination.
std::string EventText(const ClientEvent& event, ClientEventSerializationContext context);
// The text of a nested record from the outermost text of the same record (its "__serializerVersion" cut).
std::string WithoutSerializerVersion(const std::string& outermost);

// Reads the journal form of a record from text; throws EventRecordFormatError naming every problem.
void Read(const std::string& text, ClientEvent& event);
void Read(const std::string& text, ClientDimensions& dimensions);
void Read(const std::string& text, ClientEventBatch& batch);

}  // namespace EventJson
}  // namespace Tessary
