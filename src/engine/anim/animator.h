// Animator: runs an AnimatorController on an object. Parameters drive transitions between states; the
// current state's clip moves properties of the object and its children; state behaviours hear every
// entry, update and exit. A parameter change is evaluated at once, so a wait measured right after it
// times the new state. The animator keeps its state and parameters while its object is inactive.
//
// Without a controller (none set, or its file missing or broken) every query answers as for an empty
// state (length 0, in no state) and parameter calls do nothing, so a screen still works unanimated.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/object.h"
#include "engine/state_behaviour.h"

namespace Engine {

class Animator : public Component, public IStateBehaviourHost {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }
  explicit Animator(const std::filesystem::path& controllerFile) { SetController(controllerFile); }

  // Replaces the state graph; every layer enters its default state with default parameters.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // Loads the graph from a file (relative: inside the read-only data folder); false if it failed (logged).
  bool SetController(const std::filesystem::path& controllerFile);
  const AnimatorController* Controller() const { return controller_.get(); }
  bool HasController() const { return controller_ != nullptr; }

  // ---- parameters (unknown names or wrong types log a warning and change nothing) ----
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);    // set until a transition uses it
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // ---- layers and states ----
  int LayerCount() const;
  int GetLayerIndex(const std::string& layerName) const;  // -1 if none
  std::string GetLayerName(int layer) const;
  // Switches a layer to a state at once (layer -1: the first layer that has it). "Layer.State" also works.
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
  bool IsInState(int layer, const std::string& stateName) const;
  bool IsInState(const std::string& layerName, const std::string& stateName) const;
  std::string CurrentStateName(int layer) const;  // empty when none
  float GetCurrentStateLength(int layer) const;   // seconds of one play of the current state
  float GetCurrentStateLength(const std::string& layerName) const;
  float GetCurrentClipLength(int layer) const;    // seconds of the current state's clip; 0 without one
  float GetCurrentClipLength(const std::string& layerName) const;
  float GetNormalizedTime(int layer) const;       // plays of the current state so far (1 = one play)

  float speed = 1;  // multiplies the game's delta time

  // Every behaviour of every state, in file order (layers, then states, then behaviours).
  std::vector<StateBehaviour*> StateBehaviours() const override;
  // Advances by seconds now (Update does this with the frame's delta time).
  void Advance(double seconds);

 protected:
  void Update() override;

 private:
  struct LayerState {
    int state = -1;
    double time = 0;  // seconds in the current state
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // per state
  };
  const AnimatorParameter* FindParameter(const std::string& name, AnimatorParameterType type, bool forWrite) const;
  float Normalized(int layer) const;
  void EnterState(int layer, int state, double time);
  void ApplyClip(int layer);
  void EvaluateTransitions();
  bool ConditionsHold(const AnimatorTransitionData& t) const;
  void ConsumeTriggers(const AnimatorTransitionData& t);
  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;  // parameter values, by index
  std::vector<LayerState> layers_;
  bool evaluating_ = false;
};

}  // namespace Engine
