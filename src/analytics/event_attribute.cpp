/*
 * Pairs a typed game value with the value type of the events service, and turns the pair into the
 * text form that an event carries. The Create overloads pick the type at compile time from the
 * argument. ToClientAttribute later flattens the value with ValueText, so from then on only the
 * value type tells the number 5 from the text "5".
 */
#include "analytics/event_attribute.h"

#include "engine/number_text.h"

namespace Tessary {

namespace {
template <typename F>
std::string ShortestText(F value) {
  return Engine::ShortestNumberText(value);
}
}  // namespace

EventAttribute EventAttribute::Create(std::string name, std::string value) {
  return {std::move(name), std::move(value), ValueTypeEnum::VARCHAR};
}
// Without this overload a string literal would pick the bool one, because C++ prefers the built-in
// pointer-to-bool conversion over building a std::string. A null pointer is recorded as empty
// text.
EventAttribute EventAttribute::Create(std::string name, const char* value) {
  return Create(std::move(name), std::string(value ? value : ""));
}
EventAttribute EventAttribute::Create(std::string name, int32_t value) {
  return {std::move(name), value, ValueTypeEnum::BIGINT};
}
EventAttribute EventAttribute::Create(std::string name, double value) {
  return {std::move(name), value, ValueTypeEnum::DOUBLE};
}
// The variant keeps the float itself, so ValueText formats it as a float and not as a widened
// double.
EventAttribute EventAttribute::Create(std::string name, float value) {
  return {std::move(name), value, ValueTypeEnum::DOUBLE};
}
EventAttribute EventAttribute::Create(std::string name, bool value) {
  return {std::move(name), value, ValueTypeEnum::BOOLEAN};
}
EventAttribute EventAttribute::Create(std::string name, const Engine::DateTime& value) {
  return {std::move(name), value, ValueTypeEnum::TIMESTAMP};
}

std::string EventAttribute::ValueText() const {
  struct Visitor {
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return ShortestText(v); }
    std::string operator()(float v) const { return ShortestText(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const Engine::DateTime& v) const { return v.ToIsoString(); }
    std::string operator()(const Engine::Guid& v) const { return v.ToString(); }
  };
  // The visitor needs an overload for each kind in AnyValue; a kind added there without one does
  // not compile, or may silently convert to another.
  return std::visit(Visitor{}, Value);
}

ClientEvent::Attribute EventAttribute::ToClientAttribute() const {
  return {Name, ValueText(), ValueType.value_or(ValueTypeEnum::VARCHAR)};
}

}  // namespace Tessary
