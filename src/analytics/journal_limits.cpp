/*
 * Checks an event field by field and returns the first reason for refusal, so the cheap checks on
 * names, time and attributes come before the size, which the caller has measured.
 */
#include "analytics/journal_limits.h"

#include "engine/datetime.h"

namespace Tessary::JournalLimits {

std::optional<std::string> RefusalOf(const ClientEvent& event, size_t eventBytes) {
  if (event.EventName.empty()) return "an event needs a name";
  if (event.EventCategory.empty()) return "the event " + event.EventName + " needs a category";
  if (!Engine::DateTime::ParseIso(event.clientTimestampString))
    return "the event " + event.EventName + " has no readable time stamp";
  for (const ClientEvent::Attribute& attribute : event.Attributes) {
    if (attribute.Name.empty()) return "an attribute of the event " + event.EventName + " has no name";
    // Compared as a number because an enum can hold values outside its named ones. A type added
    // after TIMESTAMP would be refused until this bound is moved.
    auto type = static_cast<int32_t>(attribute.ValueType);
    if (type < 0 || type > static_cast<int32_t>(ClientEvent::Attribute::ValueTypeEnum::TIMESTAMP))
      return "the attribute " + attribute.Name + " of the event " + event.EventName + " has an unknown value type";
  }
  // The limit itself is allowed: 65536 bytes pass and 65537 are refused.
  if (eventBytes > MAX_EVENT_BYTES)
    return "the event " + event.EventName + " takes " + std::to_string(eventBytes) + " bytes, more than " +
           std::to_string(MAX_EVENT_BYTES);
  return std::nullopt;
}

}  // namespace Tessary::JournalLimits
