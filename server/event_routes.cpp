#include "engine/datetime.h"
#include "request_util.h"
#include "routes.h"

namespace VantorServices {
namespace {

constexpr int kMaxValueType = 4;  // VARCHAR 0, BIGINT 1, BOOLEAN 2, DOUBLE 3, TIMESTAMP 4
constexpr const char* kJournalIdHeader = "Idempotency-Key";  // the id of the client's journal
constexpr size_t kMaxJournalIdLength = 128;

// Reads one event; false with the reason in error when it is malformed.
bool ReadEvent(const Json& json, EventRecord& event, std::string& error) {
  if (!json.is_object()) {
    error = "must be an object";
    return false;
  }
  MemberReader members(json);
  auto timestamp = members.String("clientTimestamp");
  auto category = members.String("eventCategory");
  auto name = members.String("eventName");
  // The three values may be dereferenced only after this check.
  if (!members.Ok()) {
    error = members.error;
    return false;
  }
  // The parsed time is not kept: this is a check of the form, and the event stores the text as it
  // was sent.
  if (!Engine::DateTime::ParseIso(*timestamp)) {
    error = "\"clientTimestamp\" is not a date-time of the form yyyy-MM-ddTHH:mm:ss.fffZ";
    return false;
  }
  if (name->empty()) {
    error = "\"eventName\" is empty";
    return false;
  }
  event.clientTimestamp = *timestamp;
  event.category = *category;
  event.name = *name;
  auto attributes = json.find("attributes");
  // Attributes are optional; a missing member and an explicit null both leave the list empty.
  if (attributes == json.end() || attributes->is_null()) return true;
  if (!attributes->is_object()) {
    error = "\"attributes\" must be an object keyed by attribute name";
    return false;
  }
  for (const auto& [key, value] : attributes->items()) {
    if (!value.is_object()) {
      error = "attribute \"" + key + "\" must be an object";
      return false;
    }
    MemberReader attribute(value);
    auto text = attribute.String("value", true, true);
    auto type = attribute.Int("valueType", false);
    if (!attribute.Ok()) {
      error = "attribute \"" + key + "\": " + attribute.error;
      return false;
    }
    // The range is checked before the cast to int below, so a huge number is refused instead of
    // being cut down to a valid-looking one. 4 passes, 5 does not; an absent type stays empty.
    if (type && (*type < 0 || *type > kMaxValueType)) {
      error = "attribute \"" + key + "\": unknown \"valueType\" " + std::to_string(*type);
      return false;
    }
    event.attributes.push_back({key, text, type ? std::optional<int>(static_cast<int>(*type)) : std::nullopt});
  }
  return true;
}

// Reads the events of one list ("orderedEvents" or "unorderedEvents") into events.
bool ReadEventList(const Json& batch, const char* key, bool ordered, std::vector<EventRecord>& events,
                   std::string& error) {
  auto list = batch.find(key);
  if (list == batch.end()) {
    error = std::string("Missing member \"") + key + "\".";
    return false;
  }
  // The member has to be present, but null counts as an empty list.
  if (list->is_null()) return true;
  if (!list->is_array()) {
    error = std::string("Member \"") + key + "\" must be an array.";
    return false;
  }
  int position = 0;
  for (const auto& item : *list) {
    EventRecord event;
    event.ordered = ordered;
    // Positions count from 0 in each list separately, so an ordered and an unordered event can
    // both have position 0; the ordered flag tells them apart.
    event.position = position;
    std::string reason;
    if (!ReadEvent(item, event, reason)) {
      // An empty name in the third item gives: Event 2 of "orderedEvents": "eventName" is empty.
      error = std::string("Event ") + std::to_string(position) + " of \"" + key + "\": " + reason;
      return false;
    }
    events.push_back(std::move(event));
    ++position;
  }
  return true;
}

bool ReadDimensions(const Json& batch, Dimensions& dimensions, std::string& error) {
  auto found = batch.find("dimensions");
  if (found == batch.end()) {
    error = "Missing member \"dimensions\".";
    return false;
  }
  if (!found->is_object()) {
    error = "Member \"dimensions\" must be an object.";
    return false;
  }
  MemberReader members(*found);
  for (size_t i = 0; i < kDimensionKeys.size(); ++i) {
    std::string key = kDimensionKeys[i];
    bool alwaysWritten = key == "appName" || key == "appVersion" || key == "sessionId";
    // Slot i of dimensions belongs to kDimensionKeys[i], so the order of the keys decides where a
    // value lands.
    dimensions[i] = members.String(kDimensionKeys[i], alwaysWritten, true);
  }
  if (!members.Ok()) {
    error = "In \"dimensions\": " + members.error;
    return false;
  }
  return true;
}

void ReceiveBatch(const Request& request, Response& response, Store& store) {
  auto caller = IdentifyCaller(request, response, store);
  if (!caller) return;
  auto batch = ReadJsonObject(request, response);
  if (!batch) return;
  Dimensions dimensions;
  std::vector<EventRecord> events;
  std::string error;
  if (!ReadDimensions(*batch, dimensions, error) || !ReadEventList(*batch, "orderedEvents", true, events, error) ||
      !ReadEventList(*batch, "unorderedEvents", false, events, error))
    return ReplyMessage(response, 400, error);
  // The client's journal id: a batch sent again because its answer was lost is stored once.
  std::optional<std::string> journalId;
  if (request.HasHeader(kJournalIdHeader)) {
    journalId = request.Header(kJournalIdHeader);
    if (journalId->empty() || journalId->size() > kMaxJournalIdLength || !IsPrintableUtf8(*journalId))
      return ReplyMessage(response, 400, std::string("The header ") + kJournalIdHeader + " must hold 1 to " +
                                             std::to_string(kMaxJournalIdLength) + " printable UTF-8 characters.");
  }
  std::optional<int64_t> uid;
  if (caller->user) uid = caller->user->uid;
  bool repeat = false;
  store.AddEventBatch(uid, dimensions, events, journalId, &repeat);
  if (repeat) return ReplyMessage(response, 200, "This journal was stored before; nothing was added.");
  ReplyMessage(response, 200, "Stored " + std::to_string(events.size()) + " events.");
}

}  // namespace

void AddEventRoutes(Router& router, Store& store) {
  // The handler keeps a reference to store, which must outlive the router's use of it.
  router.Post("/events/clientUserEvents",
              [&store](const Request& q, Response& r) { ReceiveBatch(q, r, store); });
}

}  // namespace VantorServices
