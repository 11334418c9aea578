/*
 * Computes an animated property's value at a given time and writes it to an object. FromJson
 * checks the keys and sorts them by time, an order that Evaluate and Length rely on. Apply ties
 * the parts together: it finds the target, takes the reduced motion setting into account, and
 * hands a value from Evaluate or RestValue to ApplyProperty. That setting is one flag shared by
 * all curves and read on each Apply, so a change takes effect at the next call.
 */
#include "engine/anim/property_curve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

float Ease(Easing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::Linear: return t;
    case Easing::EaseIn: return t * t * t;
    case Easing::EaseOut: return 1 - (1 - t) * (1 - t) * (1 - t);
    // Two cubic halves that meet at t = 0.5, where both formulas give 0.5.
    case Easing::EaseInOut: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    // Overshoots before settling: t = 0.5 gives about 1.09, so blended values can pass the next
    // key's value.
    case Easing::Back: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Easing::Step: return t < 1 ? 0.0f : 1.0f;
  }
  return t;
}

Vec2 PropertyCurve::Evaluate(double time) const {
  if (keys.empty()) return {};
  // Outside the keys the end values hold. These two returns also ensure that the search below
  // finds a key on both sides of time.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](double t, const PropertyKey& k) { return t < k.time; });
  auto prev = next - 1;
  // On/off values are not blended: the earlier key holds until the next key's time.
  if (property == AnimatedProperty::Active) return prev->value;
  double span = next->time - prev->time;
  // The easing comes from the key that starts the segment, so the last key's easing has no effect.
  // With linear keys 0 at 1 s and 10 at 3 s, time 2 gives f = 0.5 and the value 5.
  float f = Ease(prev->easing, span > 0 ? static_cast<float>((time - prev->time) / span) : 1.0f);
  return prev->value + (next->value - prev->value) * f;
}

// Measured from time 0, not from the first key: keys at 0.2 and 0.5 give 0.5.
double PropertyCurve::Length() const { return keys.empty() ? 0 : keys.back().time; }

namespace {
bool reducedMotion = false;
}  // namespace

bool Motion::Reduced() { return reducedMotion; }
void Motion::SetReduced(bool reduced) { reducedMotion = reduced; }

// Picks the key nearest the neutral pose (scale 1, otherwise 0); on a tie the earliest wins. An
// offset curve from (0, -200) to (0, 0) rests at (0, 0), and so does its reverse.
Vec2 PropertyCurve::RestValue() const {
  Vec2 rest = property == AnimatedProperty::Scale ? Vec2{1, 1} : Vec2{0, 0};
  if (keys.empty()) return rest;
  const PropertyKey* best = &keys.front();
  auto distance = [&](Vec2 v) { return std::hypot(v.x - rest.x, property == AnimatedProperty::Rotation ? 0 : v.y - rest.y); };
  for (const auto& k : keys)
    if (distance(k.value) < distance(best->value)) best = &k;
  return best->value;
}

void ApplyProperty(Object& object, AnimatedProperty property, Vec2 value) {
  switch (property) {
    case AnimatedProperty::Opacity: {
      auto* group = object.GetComponent<CanvasGroup>();
      // The group is added on first use; until then ReadProperty reports the object as fully
      // opaque.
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
    case AnimatedProperty::Rotation:
      object.Transform().localRotation = value.x;
      break;
    case AnimatedProperty::Anchor:
      // Both anchors and the pivot get the same point, which is why ReadProperty can read the
      // pivot alone.
      object.Transform().anchorMin = object.Transform().anchorMax = object.Transform().pivot = value;
      break;
    case AnimatedProperty::Active:
      object.SetActive(value.x >= 0.5f);
      break;
  }
}

// Mirrors ApplyProperty without changing the object. Properties with a single value come back in
// x, with y at 0.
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
    case AnimatedProperty::Rotation:
      return {object.Transform().localRotation, 0};
    case AnimatedProperty::Anchor:
      return object.Transform().pivot;
    case AnimatedProperty::Active:
      return {object.ActiveSelf() ? 1.0f : 0.0f, 0};
  }
  return {};
}

void PropertyCurve::Apply(Object& root, double time) const {
  // An empty target means the root itself; a target that is not found is skipped silently.
  Object* object = target.empty() ? &root : root.Find(target);
  if (!object) return;
  if (Motion::Reduced()) {
    switch (property) {
      case AnimatedProperty::Offset:
      case AnimatedProperty::Scale:
      // Time is ignored here, so the object keeps its resting pose for the whole curve.
      case AnimatedProperty::Rotation: ApplyProperty(*object, property, RestValue()); return;
      case AnimatedProperty::Anchor: break;  // progress along a track, not decoration
      case AnimatedProperty::Opacity: {
        double length = Length();
        // Squeezes a longer fade into kReducedFadeSeconds: a curve twice that long runs at double
        // speed and then stays at its end. Shorter fades keep their timing.
        if (length > Motion::kReducedFadeSeconds) time = std::min(length, time * length / Motion::kReducedFadeSeconds);
        break;
      }
      case AnimatedProperty::Active: break;
    }
  }
  ApplyProperty(*object, property, Evaluate(time));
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
  else if (property == "rotation") curve.property = AnimatedProperty::Rotation;
  else if (property == "anchor") curve.property = AnimatedProperty::Anchor;
  else if (property == "active") curve.property = AnimatedProperty::Active;
  else return fail("unknown property \"" + property + "\"");
  bool pair = curve.property == AnimatedProperty::Offset || curve.property == AnimatedProperty::Scale ||
              curve.property == AnimatedProperty::Anchor;
  // Counts the time as well: [time, x, y] is 3 and [time, value] is 2. An easing name may follow
  // as one extra string.
  size_t values = pair ? 3u : 2u;
  auto keys = json.find("keys");
  if (keys == json.end() || !keys->is_array() || keys->empty()) return fail("a property curve needs keys");
  for (auto& k : *keys) {
    bool eased = k.is_array() && k.size() == values + 1 && k.back().is_string();
    if (!k.is_array() || (k.size() != values && !eased))
      return fail(std::string("a key of \"") + property + "\" is [time, " + (pair ? "x, y" : "value") + "] and an optional easing");
    for (size_t i = 0; i < values; ++i)
      if (!k[i].is_number() && !k[i].is_boolean()) return fail("key values must be numbers");
    // Lets an active curve be written with booleans: [0.5, true] becomes the value 1 at 0.5 s.
    auto num = [](const nlohmann::json& n) { return n.is_boolean() ? (n.get<bool>() ? 1.0 : 0.0) : n.get<double>(); };
    PropertyKey key{num(k[0]), {static_cast<float>(num(k[1])), pair ? static_cast<float>(num(k[2])) : 0.0f}};
    if (eased) {
      static const std::pair<const char*, Easing> kNames[] = {{"linear", Easing::Linear},   {"easeIn", Easing::EaseIn},
                                                              {"easeOut", Easing::EaseOut}, {"easeInOut", Easing::EaseInOut},
                                                              {"back", Easing::Back},       {"step", Easing::Step}};
      std::string name = k.back().get<std::string>();
      auto found = std::find_if(std::begin(kNames), std::end(kNames), [&](auto& n) { return name == n.first; });
      if (found == std::end(kNames)) return fail("unknown easing \"" + name + "\"");
      key.easing = found->second;
    }
    curve.keys.push_back(key);
  }
  // Keys may come in any order in the file. The stable sort keeps file order for equal times, so
  // two keys at the same time between the ends make a jump from the first value to the second.
  std::stable_sort(curve.keys.begin(), curve.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return curve;
}

}  // namespace Engine
