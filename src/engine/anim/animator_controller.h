// AnimatorController: the state graph an Animator runs, read from a JSON file under assets/animators/.
//
// {
//   "parameters": [{"name": "Active", "type": "bool" | "int" | "float" | "trigger", "default": false}],
//   "layers": [{
//     "name": "Base Layer", "defaultState": "Hidden",
//     "states": [{
//       "name": "Hidden", "length": 0.5, "speed": 1,
//       "clip": {"name": "FadeOut", "length": 0.5, "loop": false, "tracks": [property curves]},
//       "behaviours": [{"type": "StateEvent", "eventId": "Complete"}]
//     }],
//     "transitions": [{"from": "Hidden" | "Any", "to": "Shown", "exitTime": 1,
//                      "conditions": [{"parameter": "Active", "mode": "If" | "IfNot" | "Equals" |
//                                      "NotEqual" | "Greater" | "Less", "threshold": 0}]}]
//   }]
// }
// A state's length is "length" when given, else its clip's length divided by its speed. A transition
// without conditions waits for its exit time (normalized, 1 when absent); one with an exit time waits
// for it as well as for its conditions. Property curves are described in property_curve.h.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/property_curve.h"

namespace Engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimationClipData {
  std::string name;
  double length = 0;
  bool loop = false;
  std::vector<PropertyCurve> tracks;
};

struct AnimatorStateData {
  std::string name;
  double length = 0;  // seconds of one play
  double speed = 1;
  std::optional<AnimationClipData> clip;
  std::vector<nlohmann::json> behaviours;  // descriptions for StateBehaviourTypes
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransitionData {
  int from = -1;  // state index; -1 for any state
  int to = 0;
  std::optional<double> exitTime;  // normalized time the state must have reached
  bool canTransitionToSelf = false;  // any-state transitions only
  std::vector<AnimatorCondition> conditions;
};

struct AnimatorLayerData {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransitionData> transitions;
  int FindState(const std::string& name) const;  // -1 if none
};

class AnimatorController {
 public:
  std::string source;  // the file it came from, for log lines
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerData> layers;

  // Parses a controller; nullopt (with the reason in *error) when the file's shape is wrong.
  static std::optional<AnimatorController> FromJson(const nlohmann::json& json, std::string* error = nullptr);
  // Reads a file (a relative path is taken inside the read-only data folder). Files are read once and
  // shared. Null, with an error logged that names the file, when it is missing or does not parse.
  static std::shared_ptr<const AnimatorController> Load(const std::filesystem::path& path);
  static void ClearCache();  // forgets the files read so far
};

}  // namespace Engine
