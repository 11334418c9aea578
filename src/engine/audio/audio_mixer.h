// AudioMixer: groups that sources play through, volume parameters in decibels, and snapshots.
//
// A group's volume comes from its exposed parameter (0 dB when it has none); a source's gain is the
// product of its group's and every parent group's. A parameter set with SetFloat keeps its value until
// ClearFloat; the others follow the snapshot the mixer last moved to, over the transition time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class AudioMixerGroup {
 public:
  std::string name;
  std::string parent;             // the group it feeds; empty for the master group
  std::string volumeParameter;    // the exposed parameter that sets its volume; empty: fixed 0 dB
};

// A named set of parameter values the mixer can move to.
class AudioMixerSnapshot {
 public:
  std::string name;
  std::map<std::string, float> values;  // parameter → dB
};

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80;  // at or below this a group is silent

  static AudioMixer& Main();  // the game's one mixer

  // Adds (or replaces) a group; volumeParameter, when given, is exposed at 0 dB.
  AudioMixerGroup& AddGroup(std::string name, std::string parent = {}, std::string volumeParameter = {});
  const AudioMixerGroup* FindGroup(const std::string& name) const;
  AudioMixerSnapshot& AddSnapshot(std::string name, std::map<std::string, float> values);
  const AudioMixerSnapshot* FindSnapshot(const std::string& name) const;

  // Sets an exposed parameter (dB); false when no parameter has that name.
  bool SetFloat(const std::string& parameter, float db);
  // The current value of an exposed parameter; false when no parameter has that name.
  bool GetFloat(const std::string& parameter, float& db) const;
  // Hands a parameter back to the snapshots.
  bool ClearFloat(const std::string& parameter);
  // Moves every parameter not set with SetFloat to the snapshot's values, linearly over seconds.
  void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, double seconds);

  // The linear gain (0..1) of a group and its parents; 1 for an unknown or empty group name.
  float GroupGain(const std::string& group) const;

  // Reads groups and snapshots from {"groups": [{"name","parent","volumeParameter"}],
  // "snapshots": [{"name","values":{param: dB}}]}; false (with the reason) when the shape is wrong.
  bool Configure(const nlohmann::json& description, std::string* error = nullptr);
  void Clear();  // no groups, parameters or snapshots

  static float DbToLinear(float db);

 private:
  struct Parameter {
    float value = 0;          // snapshot-driven value at the start of the running transition
    float target = 0;         // where the transition goes
    bool overridden = false;  // set with SetFloat
    float overrideValue = 0;
  };
  float ValueOf(const Parameter& p) const;
  std::vector<AudioMixerGroup> groups_;
  std::vector<AudioMixerSnapshot> snapshots_;
  std::map<std::string, Parameter> parameters_;
  double transitionStart_ = 0;
  double transitionSeconds_ = 0;
};

}  // namespace Engine
