#include "engine/anim/property_curve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

Vec2 PropertyCurve::Evaluate(double time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](double t, const PropertyKey& k) { return t < k.time; });
  auto prev = next - 1;
  if (property == AnimatedProperty::Active) return prev->value;
  double span = next->time - prev->time;
  float f = span > 0 ? static_cast<float>((time - prev->time) / span) : 1.0f;
  return prev->value + (next->value - prev->value) * f;
}

double PropertyCurve::Length() const { return keys.empty() ? 0 : keys.back().time; }

void ApplyProperty(Object& object, AnimatedProperty property, Vec2 value) {
  switch (property) {
    case AnimatedProperty::Opacity: {
      auto* group = object.GetComponent<CanvasGroup>();
      if (!group) group = object.AddComponent<CanvasGroup>();
      group->alpha = std::clamp(value.x, 0.0f, 1.0f);
      break;
    }
    case AnimatedProperty::Offset:
      object.Transform().anchoredPosition = value;
      break;
    case AnimatedProperty::Scale:
      object.Transform().localScale = value;
      break;
    case AnimatedProperty::Active:
      object.SetActive(value.x >= 0.5f);
      break;
  }
}

Vec2 ReadProperty(const Object& object, AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Opacity: {
      auto* group = object.GetComponent<CanvasGroup>();
      return {group ? group->alpha : 1.0f, 0};
    }
    case AnimatedProperty::Offset:
      return object.Transform().anchoredPosition;
    case AnimatedProperty::Scale:
      return object.Transform().localScale;
    case AnimatedProperty::Active:
      return {object.ActiveSelf() ? 1.0f : 0.0f, 0};
  }
  return {};
}

void PropertyCurve::Apply(Object& root, double time) const {
  Object* object = target.empty() ? &root : root.Find(target);
  if (object) ApplyProperty(*object, property, Evaluate(time));
}

std::optional<PropertyCurve> PropertyCurve::FromJson(const nlohmann::json& json, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<PropertyCurve> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!json.is_object()) return fail("a property curve must be an object");
  PropertyCurve curve;
  curve.target = json.value("target", "");
  std::string property = json.value("property", "");
  if (property == "opacity") curve.property = AnimatedProperty::Opacity;
  else if (property == "offset") curve.property = AnimatedProperty::Offset;
  else if (property == "scale") curve.property = AnimatedProperty::Scale;
  else if (property == "active") curve.property = AnimatedProperty::Active;
  else return fail("unknown property \"" + property + "\"");
  bool pair = curve.property == AnimatedProperty::Offset || curve.property == AnimatedProperty::Scale;
  auto keys = json.find("keys");
  if (keys == json.end() || !keys->is_array() || keys->empty()) return fail("a property curve needs keys");
  for (auto& k : *keys) {
    if (!k.is_array() || k.size() != (pair ? 3u : 2u)) return fail(std::string("a key of \"") + property + "\" is [time, " + (pair ? "x, y]" : "value]"));
    for (auto& n : k)
      if (!n.is_number() && !n.is_boolean()) return fail("key values must be numbers");
    auto num = [](const nlohmann::json& n) { return n.is_boolean() ? (n.get<bool>() ? 1.0 : 0.0) : n.get<double>(); };
    PropertyKey key{num(k[0]), {static_cast<float>(num(k[1])), pair ? static_cast<float>(num(k[2])) : 0.0f}};
    curve.keys.push_back(key);
  }
  std::stable_sort(curve.keys.begin(), curve.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return curve;
}

}  // namespace Engine
