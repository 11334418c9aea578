// An attribute as the game hands it to the analytics manager: a name, a typed value, and the
// events service's value type chosen from the value's kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "analytics/client_event.h"
#include "engine/datetime.h"
#include "engine/guid.h"

namespace Tessary {

struct EventAttribute {
  using ValueTypeEnum = ClientEvent::Attribute::ValueTypeEnum;
  // The kinds of value an attribute may hold.
  using AnyValue = std::variant<std::string, int32_t, double, float, bool, Engine::DateTime, Engine::Guid>;

  std::string Name;
  AnyValue Value;
  std::optional<ValueTypeEnum> ValueType;  // null is recorded as VARCHAR

  // An attribute whose value type follows from the value: text VARCHAR, 32-bit integer BIGINT,
  // double and float DOUBLE, bool BOOLEAN, date-time TIMESTAMP.
  static EventAttribute Create(std::string name, std::string value);
  static EventAttribute Create(std::string name, const char* value);
  static EventAttribute Create(std::string name, int32_t value);
  static EventAttribute Create(std::string name, double value);
  static EventAttribute Create(std::string name, float value);
  static EventAttribute Create(std::string name, bool value);
  static EventAttribute Create(std::string name, const Engine::DateTime& value);

  // The value's default text form: integers in decimal, booleans "True"/"False", GUIDs in
  // 36-character text, floating-point numbers in their shortest exact form, date-times in UTC text.
  std::string ValueText() const;
  // The attribute of an event, as it is journaled and uploaded.
  ClientEvent::Attribute ToClientAttribute() const;

  friend bool operator==(const EventAttribute&, const EventAttribute&) = default;
};

}  // namespace Tessary
