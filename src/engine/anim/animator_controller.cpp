/*
 * Builds AnimatorController objects from JSON and keeps one shared copy per file. Load resolves
 * the path and tries the cache; on a miss it reads the file, passes the JSON to FromJson and
 * stores the result. FromJson reads parameters first, then each layer's states, then that layer's
 * default state and transitions, because the later parts are checked against names read earlier.
 * State names in transitions become indices, while conditions keep parameter names. A broken rule
 * is thrown inside FromJson and leaves it as nullopt with a text, which Load logs.
 */
#include "engine/anim/animator_controller.h"

#include <map>

#include "engine/anim/asset_file.h"
#include "engine/log.h"

namespace Engine {
namespace {

// Derives from std::exception, so the single catch in FromJson handles these and the JSON
// library's own errors (missing key, wrong type) alike.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::optional<ConditionMode> ModeOf(const std::string& mode) {
  static const std::map<std::string, ConditionMode> modes = {
      {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},       {"Equals", ConditionMode::Equals},
      {"NotEqual", ConditionMode::NotEqual}, {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less}};
  auto it = modes.find(mode);
  if (it == modes.end()) return std::nullopt;
  return it->second;
}

std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

}  // namespace

// The first exact match wins. FromJson also calls this while the layer is still filling, when it
// sees only the states pushed so far.
int AnimatorLayerData::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

std::optional<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string* error) {
  try {
    if (!json.is_object()) throw ParseError("the file must hold an object");
    AnimatorController c;
    for (auto& p : json.value("parameters", nlohmann::json::array())) {
      AnimatorParameter param;
      param.name = p.at("name").get<std::string>();
      std::string type = p.value("type", "bool");
      if (type == "bool") param.type = AnimatorParameterType::Bool;
      else if (type == "int") param.type = AnimatorParameterType::Int;
      else if (type == "float") param.type = AnimatorParameterType::Float;
      else if (type == "trigger") param.type = AnimatorParameterType::Trigger;
      else throw ParseError("parameter \"" + param.name + "\" has unknown type \"" + type + "\"");
      // A default may be a boolean or a number, and both are stored as a float: true becomes 1,
      // 2.5 stays 2.5. Without one the value stays 0.
      if (auto d = p.find("default"); d != p.end())
        param.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f) : d->get<float>();
      c.parameters.push_back(param);
    }
    auto layers = json.find("layers");
    if (layers == json.end() || !layers->is_array() || layers->empty()) throw ParseError("an animator needs at least one layer");
    for (auto& l : *layers) {
      AnimatorLayerData layer;
      layer.name = l.at("name").get<std::string>();
      auto& states = l.at("states");
      if (!states.is_array() || states.empty()) throw ParseError("layer \"" + layer.name + "\" has no states");
      for (auto& s : states) {
        AnimatorStateData state;
        state.name = s.at("name").get<std::string>();
        state.speed = s.value("speed", 1.0);
        // The speed divides the clip length below, so zero and negative values are refused here.
        if (state.speed <= 0) throw ParseError("state \"" + state.name + "\" needs a positive speed");
        if (auto clip = s.find("clip"); clip != s.end()) {
          AnimationClipData data;
          data.name = clip->value("name", state.name);
          data.loop = clip->value("loop", false);
          for (auto& t : clip->value("tracks", nlohmann::json::array())) {
            std::string why;
            auto curve = PropertyCurve::FromJson(t, &why);
            if (!curve) throw ParseError("clip \"" + data.name + "\": " + why);
            data.tracks.push_back(std::move(*curve));
          }
          // Without its own length a clip lasts until the last key of its longest track: tracks
          // ending at 0.3 and 0.5 give 0.5.
          double longest = 0;
          for (auto& t : data.tracks) longest = std::max(longest, t.Length());
          data.length = clip->value("length", longest);
          state.clip = std::move(data);
        }
        // A clip of 0.5 seconds at speed 2 gives a state of 0.25 seconds. An explicit length is
        // taken as written and not divided by the speed.
        state.length = s.value("length", state.clip ? state.clip->length / state.speed : 0.0);
        // Behaviours stay raw JSON. Only the presence of a type is checked here, not whether that
        // type exists.
        for (auto& b : s.value("behaviours", nlohmann::json::array())) {
          if (!b.is_object() || !b.contains("type")) throw ParseError("a behaviour of state \"" + state.name + "\" has no type");
          state.behaviours.push_back(b);
        }
        // Must run before the push, or the state would find itself. Unique names let one name
        // stand for one index.
        if (layer.FindState(state.name) >= 0) throw ParseError("state \"" + state.name + "\" appears twice");
        layer.states.push_back(std::move(state));
      }
      std::string def = l.value("defaultState", layer.states.front().name);
      layer.defaultState = layer.FindState(def);
      if (layer.defaultState < 0) throw ParseError("default state \"" + def + "\" does not exist");
      for (auto& t : l.value("transitions", nlohmann::json::array())) {
        AnimatorTransitionData tr;
        std::string from = t.value("from", "Any"), to = t.at("to").get<std::string>();
        // -1 means any state here but "not found" from FindState, so the check below looks at the
        // text of from to tell the two apart.
        tr.from = from == "Any" ? -1 : layer.FindState(from);
        tr.to = layer.FindState(to);
        if ((from != "Any" && tr.from < 0) || tr.to < 0)
          throw ParseError("transition " + from + " -> " + to + " names a state that does not exist");
        if (t.contains("exitTime")) tr.exitTime = t.at("exitTime").get<double>();
        tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
        for (auto& cond : t.value("conditions", nlohmann::json::array())) {
          AnimatorCondition ac;
          ac.parameter = cond.at("parameter").get<std::string>();
          auto mode = ModeOf(cond.value("mode", "If"));
          if (!mode) throw ParseError("condition on \"" + ac.parameter + "\" has an unknown mode");
          ac.mode = *mode;
          ac.threshold = cond.value("threshold", 0.0f);
          // Works only because all parameters were read before the first layer.
          bool known = false;
          for (auto& p : c.parameters) known |= p.name == ac.parameter;
          if (!known) throw ParseError("condition names unknown parameter \"" + ac.parameter + "\"");
          tr.conditions.push_back(ac);
        }
        // With nothing to wait for, the transition waits for one full play. An explicit exitTime
        // of 0 counts as given and is kept.
        if (tr.conditions.empty() && !tr.exitTime) tr.exitTime = 1.0;
        layer.transitions.push_back(std::move(tr));
      }
      c.layers.push_back(std::move(layer));
    }
    return c;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& path) {
  // The key is the normalized full path, so "a/../b.json" and "b.json" share one entry.
  auto full = Anim::AssetPath(path);
  auto key = full.lexically_normal().string();
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  auto json = Anim::ReadAssetJson(full, "Animator");
  // Failures are not cached, so the next Load of the same path reads the file again.
  if (!json) return nullptr;
  std::string why;
  auto controller = FromJson(*json, &why);
  if (!controller) {
    Log::Error("Animator file '" + full.string() + "' is not a valid animator: " + why);
    return nullptr;
  }
  // Set before the controller moves into the shared object, which is const from then on.
  controller->source = full.string();
  auto shared = std::make_shared<const AnimatorController>(std::move(*controller));
  Cache()[key] = shared;
  return shared;
}

// Controllers already handed out live on through their shared pointers; a later Load reads the
// file again and makes a new object.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace Engine
