/*
 * Turns group names into linear gains and moves volume parameters between snapshots. Groups name
 * their parent and their parameter by string, so GroupGain looks both up again on each call.
 * Parameters are created only by AddGroup, so SetFloat and GetFloat refuse a name that no group
 * introduced. Nothing is stepped per frame: ValueOf works out a value on demand from the unscaled
 * clock and the one transition start and length that all parameters share.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/time.h"

namespace Engine {

AudioMixer& AudioMixer::Main() {
  static AudioMixer mixer;
  return mixer;
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, std::string parent, std::string volumeParameter) {
  // try_emplace leaves an existing parameter alone, so adding a group again keeps its override and
  // its transition.
  if (!volumeParameter.empty()) parameters_.try_emplace(volumeParameter);
  for (auto& g : groups_)
    if (g.name == name) {
      g.parent = std::move(parent);
      g.volumeParameter = std::move(volumeParameter);
      return g;
    }
  // The returned reference points into a vector, so adding another new group can invalidate it.
  groups_.push_back({std::move(name), std::move(parent), std::move(volumeParameter)});
  return groups_.back();
}

const AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
  for (auto& g : groups_)
    if (g.name == name) return &g;
  return nullptr;
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string name, std::map<std::string, float> values) {
  for (auto& s : snapshots_)
    if (s.name == name) {
      s.values = std::move(values);
      return s;
    }
  snapshots_.push_back({std::move(name), std::move(values)});
  return snapshots_.back();
}

const AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
  for (auto& s : snapshots_)
    if (s.name == name) return &s;
  return nullptr;
}

float AudioMixer::ValueOf(const Parameter& p) const {
  if (p.overridden) return p.overrideValue;
  double elapsed = Time::unscaledTime - transitionStart_;
  if (transitionSeconds_ <= 0 || elapsed >= transitionSeconds_) return p.target;
  // Example: from -20 dB to 0 dB over 2 seconds, 0.5 seconds in gives t = 0.25 and -15 dB.
  float t = static_cast<float>(std::max(0.0, elapsed) / transitionSeconds_);
  return p.value + (p.target - p.value) * t;
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  it->second.overridden = true;
  it->second.overrideValue = db;
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  db = ValueOf(it->second);
  return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  // Only the flag drops, so the value jumps at once to wherever the snapshot transition stands
  // now.
  it->second.overridden = false;
  return true;
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, double seconds) {
  for (auto& [name, p] : parameters_) {
    // The override is lifted for a moment because ValueOf would otherwise return it, and the
    // snapshot-driven value has to keep moving underneath.
    bool wasOverridden = p.overridden;
    p.overridden = false;
    p.value = ValueOf(p);  // start from where the running transition has got to
    p.overridden = wasOverridden;
    auto v = snapshot.values.find(name);
    // A parameter the snapshot doesn't mention stays at the level it has reached.
    p.target = v != snapshot.values.end() ? v->second : p.value;
  }
  // Start and length change only after the loop, since ValueOf above still needs those of the
  // running transition.
  transitionStart_ = Time::unscaledTime;
  transitionSeconds_ = std::max(0.0, seconds);
}

float AudioMixer::DbToLinear(float db) {
  if (db <= kSilentDb) return 0;
  return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::GroupGain(const std::string& group) const {
  float gain = 1;
  std::string name = group;
  for (size_t depth = 0; !name.empty() && depth <= groups_.size(); ++depth) {  // depth bound: no endless cycle
    const AudioMixerGroup* g = FindGroup(name);
    if (!g) break;
    if (!g->volumeParameter.empty()) {
      float db = 0;
      GetFloat(g->volumeParameter, db);
      // Decibels add along the chain as gains multiply: -20 dB under a parent at -20 dB gives 0.1
      // * 0.1 = 0.01.
      gain *= DbToLinear(db);
    }
    name = g->parent;
  }
  return gain;
}

bool AudioMixer::Configure(const nlohmann::json& description, std::string* error) {
  try {
    for (auto& g : description.value("groups", nlohmann::json::array()))
      AddGroup(g.at("name").get<std::string>(), g.value("parent", ""), g.value("volumeParameter", ""));
    for (auto& s : description.value("snapshots", nlohmann::json::array()))
      AddSnapshot(s.at("name").get<std::string>(), s.value("values", std::map<std::string, float>{}));
    return true;
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

void AudioMixer::Clear() {
  groups_.clear();
  snapshots_.clear();
  parameters_.clear();
  transitionSeconds_ = 0;
}

}  // namespace Engine
