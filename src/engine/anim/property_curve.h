// Property curves: keyframed values of what the player sees on an object (opacity, offset, scale,
// rotation, anchor, active), shared by animator clips and timeline clips.
//
// File form of one curve: {"target": "Panel/Box", "property": "opacity", "keys": [[0, 0], [0.5, 1]]}.
// A key is [time, value] for opacity, rotation (degrees, clockwise about the pivot) and active,
// [time, x, y] for offset, scale and anchor (a fraction of the parent: anchors and pivot together).
// A key may end with the easing towards the next key: "linear" (the default), "easeIn", "easeOut",
// "easeInOut", "back" (overshoots and settles, for stamps) or "step" (holds until the next key).
// Active always switches at the key. "target" is a path below the object that plays the curve;
// empty or absent means that object itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math.h"

namespace Engine {

class Object;

// What a curve moves. Opacity goes to the object's CanvasGroup (one is added when missing), offset to
// its RectTransform's anchoredPosition, scale to its localScale, rotation to its localRotation,
// anchor to its anchors and pivot, active to its active flag.
enum class AnimatedProperty { Opacity, Offset, Scale, Rotation, Anchor, Active };

// How a value travels from one key to the next.
enum class Easing { Linear, EaseIn, EaseOut, EaseInOut, Back, Step };
// The eased fraction for a linear fraction t in 0..1.
float Ease(Easing easing, float t);

struct PropertyKey {
  double time = 0;
  Vec2 value;  // x alone for opacity, rotation and active
  Easing easing = Easing::Linear;  // towards the next key
};

// The reduce-motion setting: while it is on, curves that move, scale or turn an object hold its rest
// pose (the key nearest no offset, scale 1, no turn) and opacity curves play out in 150 ms, so slides
// and scales become short fades. Anchor curves (progress along a track) play as authored.
class Motion {
 public:
  static bool Reduced();
  static void SetReduced(bool reduced);
  static constexpr double kReducedFadeSeconds = 0.15;
};

struct PropertyCurve {
  std::string target;
  AnimatedProperty property = AnimatedProperty::Opacity;
  std::vector<PropertyKey> keys;  // by time

  Vec2 Evaluate(double time) const;       // the value at time (held before the first and after the last key)
  Vec2 RestValue() const;                 // the key nearest the object's resting pose (see Motion)
  double Length() const;                  // the time of the last key
  void Apply(Object& root, double time) const;  // sets the property on the target below root

  // A curve from its file form; nullopt (with the reason in *error) when it does not parse.
  static std::optional<PropertyCurve> FromJson(const nlohmann::json& json, std::string* error = nullptr);
};

// Sets a property on an object directly.
void ApplyProperty(Object& object, AnimatedProperty property, Vec2 value);
// The property's current value on an object.
Vec2 ReadProperty(const Object& object, AnimatedProperty property);

}  // namespace Engine
