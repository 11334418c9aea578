/*
 * Turns event records into JSON text and back through the serializer. The writers take their
 * destination from the caller's context, while the Read overloads share ReadRecord, which is fixed
 * to the journal form. EventText serializes an event as an outermost record and then cuts the
 * version header to make it nestable.
 */
#include "analytics/client_event_json.h"

#include "saving/serializer.h"

namespace Tessary::EventJson {

namespace {
SerializerOptions OptionsFor(ClientEventSerializationContext context, bool logProblems = true) {
  SerializerOptions options;
  options.Context = context;
  options.LogProblems = logProblems;
  options.LogContext = "AnalyticsManager";
  return options;
}

template <typename T>
void ReadRecord(const std::string& text, T& record) {
  // Problem logging is off because the errors leave in the exception instead, joined with "; ".
  ReadResult result =
      Serializer::Read(text, record, OptionsFor({ClientEventSerializationContext::DestinationEnum::Journal}, false));
  if (result.Success) return;
  std::string problems;
  for (const std::string& error : result.Errors) problems += (problems.empty() ? "" : "; ") + error;
  throw EventRecordFormatError(problems.empty() ? "not a readable record" : problems);
}
}  // namespace

std::string WriteBatch(const ClientEventBatch& batch, ClientEventSerializationContext context) {
  return Serializer::Write(batch, OptionsFor(context));
}

std::string EventText(const ClientEvent& event, ClientEventSerializationContext context) {
  return WithoutSerializerVersion(Serializer::Write(event, OptionsFor(context)));
}

// {"__serializerVersion":2,"a":1} becomes {"a":1}, and a record without members becomes {}. Text
// that does not begin with exactly this header comes back unchanged, so the cut relies on the
// version being written first and without spaces.
std::string WithoutSerializerVersion(const std::string& outermost) {
  const std::string header = "{\"__serializerVersion\":2";
  if (outermost.compare(0, header.size(), header) != 0) return outermost;
  std::string rest = outermost.substr(header.size());
  if (!rest.empty() && rest.front() == ',') rest.erase(0, 1);
  return "{" + rest;
}

void Read(const std::string& text, ClientEvent& event) { ReadRecord(text, event); }
void Read(const std::string& text, ClientDimensions& dimensions) { ReadRecord(text, dimensions); }
void Read(const std::string& text, ClientEventBatch& batch) { ReadRecord(text, batch); }

}  // namespace Tessary::EventJson
