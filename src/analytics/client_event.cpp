/*
 * Stamps analytics events with UTC time and maps events, dimensions and batches to and from JSON.
 * The same Serialize methods serve reading and writing, with the serializer deciding the
 * direction. When an event is written, the serializer's context also picks the shape of its
 * attributes: an array that can be read back, or an object keyed by name for the server.
 */
#include "analytics/client_event.h"

#include <any>
#include <ctime>

#include "saving/serializer.h"

namespace Tessary {

namespace {
// A local wall-clock time as UTC, by the system's time-zone rules; other kinds are already UTC.
Engine::DateTime ToUniversal(const Engine::DateTime& time) {
  // Only the label changes here, so a time of unspecified kind is taken as UTC without any shift.
  if (time.GetKind() != Engine::DateTime::Kind::Local) return time.WithKind(Engine::DateTime::Kind::Utc);
  int64_t ms = time.UnixMilliseconds();
  // Rounds down for times before 1970 too: -1 ms gives second -1, and the remainder added back
  // below is 999 ms, never negative.
  int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  time_t wall = static_cast<time_t>(seconds);
  std::tm parts{};
  gmtime_r(&wall, &parts);  // the wall-clock fields of the local value
  // Lets mktime work out whether daylight saving applies on that date; the 0 left by gmtime_r
  // would put summer times off by the daylight shift.
  parts.tm_isdst = -1;
  time_t utc = mktime(&parts);  // read back as local time
  return Engine::DateTime::FromUnixMilliseconds(static_cast<int64_t>(utc) * 1000 + (ms - seconds * 1000),
                                                Engine::DateTime::Kind::Utc);
}
}  // namespace

ClientEvent::ClientEvent(std::string eventCategory, std::string eventName)
    : ClientEvent(Engine::DateTime::UtcNow(), std::move(eventCategory), std::move(eventName)) {}

ClientEvent::ClientEvent(const Engine::DateTime& timestamp, std::string eventCategory, std::string eventName)
    : clientTimestampString(ToUniversal(timestamp).ToIsoString()),
      EventCategory(std::move(eventCategory)),
      EventName(std::move(eventName)) {}

}  // namespace Tessary

// ---- serialized forms ----

namespace Tessary {

namespace {
using Destination = ClientEventSerializationContext::DestinationEnum;

bool IsServerForm(const Serializer& s) {
  // The pointer form of any_cast yields null instead of throwing, so an empty context or one of
  // another type means the journal form.
  const auto* context = std::any_cast<ClientEventSerializationContext>(&s.Context());
  return context && context->Destination == Destination::Server;
}
}  // namespace

void ClientEvent::Attribute::Serialize(Serializer& s) {
  s.Field("name", Name);
  s.Field("value", Value);
  if (s.IsWriting()) {
    if (ValueType != ValueTypeEnum::VARCHAR) s.Field("valueType", ValueType);
    return;
  }
  ValueType = ValueTypeEnum::VARCHAR;
  s.Field("valueType", ValueType, FieldOptions::Optional);
  // The check relies on the enum values being contiguous from 0 to 4: a stored 5 is reported and
  // falls back to VARCHAR. A type added after TIMESTAMP must move the upper bound.
  if (ValueType < ValueTypeEnum::VARCHAR || ValueType > ValueTypeEnum::TIMESTAMP) {
    s.AddError("\"valueType\" " + std::to_string(static_cast<int32_t>(ValueType)) + " is not a known value type");
    ValueType = ValueTypeEnum::VARCHAR;
  }
}

void ClientEvent::Serialize(Serializer& s) {
  s.Field("clientTimestamp", clientTimestampString);
  s.Field("eventCategory", EventCategory);
  s.Field("eventName", EventName);
  if (s.IsWriting() && IsServerForm(s)) {
    if (Attributes.empty()) return;
    // One member per name: a later attribute of the same name replaces the earlier one in its place.
    nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
    for (const Attribute& attribute : Attributes) {
      nlohmann::ordered_json member = nlohmann::ordered_json::object();
      member["value"] = attribute.Value;
      if (attribute.ValueType != Attribute::ValueTypeEnum::VARCHAR) member["valueType"] = static_cast<int32_t>(attribute.ValueType);
      attributes[attribute.Name] = std::move(member);
    }
    s.WriteNode()["attributes"] = std::move(attributes);
    return;
  }
  s.Field("attributes", Attributes);
}

void ClientDimensions::Serialize(Serializer& s) {
  s.Field("appName", AppName);
  s.Field("appVersion", AppVersion);
  s.Field("deviceOS", DeviceOS, FieldOptions::Optional);
  s.Field("deviceOSVersion", DeviceOSVersion, FieldOptions::Optional);
  s.Field("deviceVendor", DeviceVendor, FieldOptions::Optional);
  s.Field("deviceModel", DeviceModel, FieldOptions::Optional);
  s.Field("browserName", BrowserName, FieldOptions::Optional);
  s.Field("browserVersion", BrowserVersion, FieldOptions::Optional);
  s.Field("utmSource", UtmSource, FieldOptions::Optional);
  s.Field("utmCampaign", UtmCampaign, FieldOptions::Optional);
  s.Field("utmMedium", UtmMedium, FieldOptions::Optional);
  s.Field("utmTerm", UtmTerm, FieldOptions::Optional);
  s.Field("utmContent", UtmContent, FieldOptions::Optional);
  s.Field("sessionId", SessionId);
}

// The dimensions have the same shape in both forms; only the events in the two lists consult the
// context.
void ClientEventBatch::Serialize(Serializer& s) {
  s.Field("dimensions", Dimensions);
  s.Field("unorderedEvents", UnorderedEvents);
  s.Field("orderedEvents", OrderedEvents);
}

}  // namespace Tessary
