// The records that carry analytics to the events service: an event with typed attributes, the
// dimensions that describe the device and session, and the batch of ordered and unordered events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/datetime.h"

namespace Tessary {

class Serializer;

// One gameplay event: when it happened, its category and name, and its attributes in push order.
class ClientEvent {
 public:
  // One named, typed value of an event; the value is kept in its text form.
  struct Attribute {
    // The type the events service stores the value as (written as its integer).
    enum class ValueTypeEnum : int32_t { VARCHAR = 0, BIGINT = 1, BOOLEAN = 2, DOUBLE = 3, TIMESTAMP = 4 };

    std::string Name;
    std::string Value;
    ValueTypeEnum ValueType = ValueTypeEnum::VARCHAR;

    void Serialize(Serializer& s);  // "name", "value", "valueType" unless VARCHAR (missing reads as VARCHAR)
    friend bool operator==(const Attribute&, const Attribute&) = default;
  };

  ClientEvent() = default;  // an empty event, to be read into
  // An event stamped with the current UTC time.
  ClientEvent(std::string eventCategory, std::string eventName);
  // An event stamped with the given time, converted to UTC.
  ClientEvent(const Engine::DateTime& timestamp, std::string eventCategory, std::string eventName);

  std::string clientTimestampString;  // UTC, "yyyy-MM-ddTHH:mm:ss.fffZ"
  std::string EventCategory;          // "game" for every event of this game
  std::string EventName;
  std::vector<Attribute> Attributes;  // in push order

  // Journal form (the default): "attributes" as an array, always present. Server form (the
  // serializer's context is a ClientEventSerializationContext for Server; write-only): "attributes"
  // as an object keyed by name, left out when there are none.
  void Serialize(Serializer& s);

  // Compares category, name and the attributes in order; the timestamp is not compared.
  friend bool operator==(const ClientEvent& a, const ClientEvent& b) {
    return a.EventCategory == b.EventCategory && a.EventName == b.EventName && a.Attributes == b.Attributes;
  }
};

// Describes the application, device, browser, campaign and session of a batch. Null values are nullopt.
struct ClientDimensions {
  std::optional<std::string> AppName;
  std::optional<std::string> AppVersion;
  std::optional<std::string> DeviceOS;
  std::optional<std::string> DeviceOSVersion;
  std::optional<std::string> DeviceVendor;
  std::optional<std::string> DeviceModel;
  std::optional<std::string> BrowserName;
  std::optional<std::string> BrowserVersion;
  std::optional<std::string> UtmSource;
  std::optional<std::string> UtmCampaign;
  std::optional<std::string> UtmMedium;
  std::optional<std::string> UtmTerm;
  std::optional<std::string> UtmContent;
  std::optional<std::string> SessionId;

  // "appName", "appVersion" and "sessionId" always (null when null); the others only when set.
  void Serialize(Serializer& s);
  friend bool operator==(const ClientDimensions&, const ClientDimensions&) = default;
};

// The unit of upload: dimensions plus the unordered and the ordered events.
struct ClientEventBatch {
  ClientDimensions Dimensions;
  std::vector<ClientEvent> UnorderedEvents;
  std::vector<ClientEvent> OrderedEvents;

  size_t EventCount() const { return UnorderedEvents.size() + OrderedEvents.size(); }  // both lists together

  void Serialize(Serializer& s);  // "dimensions", "unorderedEvents", "orderedEvents"

  friend bool operator==(const ClientEventBatch&, const ClientEventBatch&) = default;
};

// Tells the serializer which of the two forms of these records to write.
struct ClientEventSerializationContext {
  enum class DestinationEnum : int32_t { Journal = 0, Server = 1 };
  DestinationEnum Destination = DestinationEnum::Journal;
};

// The outcome of uploading one batch (or of an upload pass).
struct SendEventsResult {
  bool Success = false;
  int StatusCode = 0;                  // the HTTP status; 0 when there was no network
  std::optional<std::string> Message;  // the service's message, a failure text, or null

  friend bool operator==(const SendEventsResult&, const SendEventsResult&) = default;
};

}  // namespace Tessary
