/*
 * Plays a shared, read-only controller: each layer is in one state, whose clip poses the object
 * and whose behaviours receive enter, update and exit calls. What belongs to this animator sits in
 * values_, one float per controller parameter in the same order, and in layers_, the current state
 * and time of each layer. Update goes to Advance, which moves time, applies clips, calls
 * behaviours and then evaluates transitions. Parameter setters, apart from ResetTrigger, evaluate
 * transitions at once, so a state can change inside the setter call. State changes, including
 * those from Play, go through EnterState.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/log.h"
#include "engine/time.h"

namespace Engine {

// Replaces everything tied to the old controller. The old states get no OnStateExit, as their
// layers are simply dropped. A null controller leaves the animator without layers or parameters.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  layers_.clear();
  if (!controller_) return;
  for (auto& p : controller_->parameters) values_.push_back(p.defaultValue);
  layers_.resize(controller_->layers.size());
  for (size_t l = 0; l < layers_.size(); ++l) {
    auto& data = controller_->layers[l];
    auto& layer = layers_[l];
    layer.behaviours.resize(data.states.size());
    for (size_t s = 0; s < data.states.size(); ++s)
      for (auto& description : data.states[s].behaviours) {
        auto behaviour = StateBehaviourTypes::Create(description);
        if (!behaviour) {
          Log::Warning("Animator file '" + controller_->source + "': unknown state behaviour type \"" +
                           description.value("type", "") + "\"",
                       this);
          // An unknown behaviour is skipped and the state works without it.
          continue;
        }
        layer.behaviours[s].push_back(std::move(behaviour));
      }
  }
  // States are entered only after every layer has its behaviours, because OnStateEnter receives
  // this animator and may ask about other layers.
  for (size_t l = 0; l < layers_.size(); ++l) EnterState(static_cast<int>(l), controller_->layers[l].defaultState, 0);
}

bool Animator::SetController(const std::filesystem::path& controllerFile) {
  auto controller = AnimatorController::Load(controllerFile);
  // A failed load also goes through, so it clears the previous controller rather than keeping it.
  SetController(controller);
  return controller != nullptr;
}

// ---- parameters ----

const AnimatorParameter* Animator::FindParameter(const std::string& name, AnimatorParameterType type, bool forWrite) const {
  if (!controller_) return nullptr;
  for (auto& p : controller_->parameters)
    if (p.name == name) {
      bool numeric = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
      bool pNumeric = p.type == AnimatorParameterType::Int || p.type == AnimatorParameterType::Float;
      if (p.type == type || (numeric && pNumeric)) return &p;
      if (forWrite) Log::Warning("Parameter '" + name + "' is of another type.", this);
      return nullptr;
    }
  if (forWrite) Log::Warning("Parameter '" + name + "' does not exist.", this);
  return nullptr;
}

// Turns a pointer into the controller's parameter list into the index of its value. It holds only
// for pointers into that same vector.
#define VANTOR_PARAM_INDEX(p) static_cast<size_t>((p) - controller_->parameters.data())

void Animator::SetBool(const std::string& name, bool value) {
  if (auto* p = FindParameter(name, AnimatorParameterType::Bool, true)) {
    values_[VANTOR_PARAM_INDEX(p)] = value ? 1.0f : 0.0f;
    EvaluateTransitions();
  }
}
bool Animator::GetBool(const std::string& name) const {
  auto* p = FindParameter(name, AnimatorParameterType::Bool, false);
  return p && values_[VANTOR_PARAM_INDEX(p)] != 0;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (auto* p = FindParameter(name, AnimatorParameterType::Int, true)) {
    // A float holds whole numbers exactly up to 16777216; larger ones may be rounded.
    values_[VANTOR_PARAM_INDEX(p)] = static_cast<float>(value);
    EvaluateTransitions();
  }
}
int Animator::GetInteger(const std::string& name) const {
  auto* p = FindParameter(name, AnimatorParameterType::Int, false);
  // Reading a Float parameter this way cuts the fraction, so 2.7 reads as 2.
  return p ? static_cast<int>(values_[VANTOR_PARAM_INDEX(p)]) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (auto* p = FindParameter(name, AnimatorParameterType::Float, true)) {
    values_[VANTOR_PARAM_INDEX(p)] = value;
    EvaluateTransitions();
  }
}
float Animator::GetFloat(const std::string& name) const {
  auto* p = FindParameter(name, AnimatorParameterType::Float, false);
  return p ? values_[VANTOR_PARAM_INDEX(p)] : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
  if (auto* p = FindParameter(name, AnimatorParameterType::Trigger, true)) {
    // The trigger stays set until a transition that names it is taken or ResetTrigger clears it,
    // so it can wait over many frames.
    values_[VANTOR_PARAM_INDEX(p)] = 1;
    EvaluateTransitions();
  }
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto* p = FindParameter(name, AnimatorParameterType::Trigger, true)) values_[VANTOR_PARAM_INDEX(p)] = 0;
}
bool Animator::HasParameter(const std::string& name) const {
  if (!controller_) return false;
  for (auto& p : controller_->parameters)
    if (p.name == name) return true;
  return false;
}

// ---- layers and states ----

int Animator::LayerCount() const { return static_cast<int>(layers_.size()); }

int Animator::GetLayerIndex(const std::string& layerName) const {
  if (!controller_) return -1;
  for (size_t l = 0; l < controller_->layers.size(); ++l)
    if (controller_->layers[l].name == layerName) return static_cast<int>(l);
  return -1;
}

std::string Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  return controller_->layers[static_cast<size_t>(layer)].name;
}

// Enters a state directly, whatever the transitions say. With a negative layer, the first layer
// that has the state is used. Playing the current state restarts it, with its exit and enter
// calls.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (!controller_) return;
  std::string name = stateName;
  // "Base.Run" is split at its last dot only if "Base" names a layer; otherwise the whole text is
  // looked up as a state name, dot included.
  if (auto dot = stateName.rfind('.'); dot != std::string::npos && layer < 0) {
    int named = GetLayerIndex(stateName.substr(0, dot));
    if (named >= 0) {
      layer = named;
      name = stateName.substr(dot + 1);
    }
  }
  for (int l = 0; l < LayerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    int s = controller_->layers[static_cast<size_t>(l)].FindState(name);
    if (s < 0) continue;
    auto& data = controller_->layers[static_cast<size_t>(l)].states[static_cast<size_t>(s)];
    // The start is a fraction of the state's length: 0.25 of a 2-second state begins at 0.5
    // seconds. Negative values start at 0.
    EnterState(l, s, std::max(0.0f, normalizedTime) * data.length);
    return;
  }
  Log::Warning("Animator.Play: state '" + stateName + "' could not be found.", this);
}

// CurrentStateName gives an empty text for a bad layer, so without the first check an empty name
// would match there.
bool Animator::IsInState(int layer, const std::string& stateName) const { return !stateName.empty() && CurrentStateName(layer) == stateName; }
bool Animator::IsInState(const std::string& layerName, const std::string& stateName) const {
  return IsInState(GetLayerIndex(layerName), stateName);
}

std::string Animator::CurrentStateName(int layer) const {
  if (layer < 0 || layer >= LayerCount() || layers_[static_cast<size_t>(layer)].state < 0) return {};
  auto& l = layers_[static_cast<size_t>(layer)];
  return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)].name;
}

float Animator::GetCurrentStateLength(int layer) const {
  if (layer < 0 || layer >= LayerCount() || layers_[static_cast<size_t>(layer)].state < 0) return 0;
  auto& l = layers_[static_cast<size_t>(layer)];
  return static_cast<float>(controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)].length);
}
float Animator::GetCurrentStateLength(const std::string& layerName) const { return GetCurrentStateLength(GetLayerIndex(layerName)); }

// Measures the clip itself, which is separate from the state's own length; a state without a clip
// gives 0.
float Animator::GetCurrentClipLength(int layer) const {
  if (layer < 0 || layer >= LayerCount() || layers_[static_cast<size_t>(layer)].state < 0) return 0;
  auto& l = layers_[static_cast<size_t>(layer)];
  auto& state = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
  return state.clip ? static_cast<float>(state.clip->length) : 0.0f;
}
float Animator::GetCurrentClipLength(const std::string& layerName) const { return GetCurrentClipLength(GetLayerIndex(layerName)); }

// Time as a multiple of the state's length, not wrapped: 5 seconds in a 2-second state give 2.5.
// The layer index must be valid, which GetNormalizedTime checks for outside callers.
float Animator::Normalized(int layer) const {
  auto& l = layers_[static_cast<size_t>(layer)];
  if (l.state < 0) return 0;
  double length = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)].length;
  // A state without length counts as finished once any time has passed, which avoids a division by
  // zero and lets exit times be reached.
  if (length <= 0) return l.time > 0 ? 1.0f : 0.0f;
  return static_cast<float>(l.time / length);
}

float Animator::GetNormalizedTime(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return 0;
  return Normalized(layer);
}

// The pointers remain owned by the layers and become invalid when another controller is set.
std::vector<StateBehaviour*> Animator::StateBehaviours() const {
  std::vector<StateBehaviour*> out;
  for (auto& layer : layers_)
    for (auto& perState : layer.behaviours)
      for (auto& b : perState) out.push_back(b.get());
  return out;
}

// ---- running ----

void Animator::EnterState(int layer, int state, double time) {
  auto& l = layers_[static_cast<size_t>(layer)];
  if (l.state >= 0) {
    float leaving = Normalized(layer);
    for (auto& b : l.behaviours[static_cast<size_t>(l.state)]) b->OnStateExit(*this, leaving);
  }
  l.state = state;
  l.time = time;
  ApplyClip(layer);
  float entering = Normalized(layer);
  for (auto& b : l.behaviours[static_cast<size_t>(state)]) b->OnStateEnter(*this, entering);
}

void Animator::ApplyClip(int layer) {
  auto& l = layers_[static_cast<size_t>(layer)];
  auto& state = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
  if (!state.clip || !GetObject()) return;
  // Speed scales the clip time but not the state's time. At speed 2, 1.5 seconds in the state read
  // the clip at 3 seconds, which a looping 2-second clip wraps to 1. Clips that do not loop get
  // the time unwrapped.
  double clipTime = l.time * state.speed;
  if (state.clip->loop && state.clip->length > 0) clipTime = std::fmod(clipTime, state.clip->length);
  for (auto& track : state.clip->tracks) track.Apply(*GetObject(), clipTime);
}

// All conditions must hold, so a transition without conditions passes. A condition on an unknown
// parameter blocks its transition.
bool Animator::ConditionsHold(const AnimatorTransitionData& t) const {
  for (auto& c : t.conditions) {
    const AnimatorParameter* p = nullptr;
    for (auto& q : controller_->parameters)
      if (q.name == c.parameter) p = &q;
    if (!p) return false;
    float v = values_[VANTOR_PARAM_INDEX(p)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0; break;
      case ConditionMode::IfNot: ok = v == 0; break;
      // The comparison is exact, which suits whole numbers; computed fractions may miss the
      // threshold by a rounding error.
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears only the triggers that the taken transition names; other set triggers keep waiting.
void Animator::ConsumeTriggers(const AnimatorTransitionData& t) {
  for (auto& c : t.conditions)
    for (size_t i = 0; i < controller_->parameters.size(); ++i)
      if (controller_->parameters[i].name == c.parameter && controller_->parameters[i].type == AnimatorParameterType::Trigger)
        values_[i] = 0;
}

void Animator::EvaluateTransitions() {
  if (!controller_ || evaluating_) return;  // a behaviour that sets a parameter is picked up next frame
  evaluating_ = true;
  for (int layer = 0; layer < LayerCount(); ++layer) {
    auto& data = controller_->layers[static_cast<size_t>(layer)];
    int current = layers_[static_cast<size_t>(layer)].state;
    float normalized = Normalized(layer);
    // Any-state transitions first, then those of the current state, each in file order; one per evaluation.
    for (int pass = 0; pass < 2; ++pass) {
      const AnimatorTransitionData* chosen = nullptr;
      for (auto& t : data.transitions) {
        // A from of -1 marks an any-state transition. The first pass considers only those, the
        // second only those leaving the current state.
        if (pass == 0 ? t.from != -1 : t.from != current) continue;
        // Without this check, an any-state transition whose conditions stay true would restart its
        // own target at every evaluation.
        if (pass == 0 && t.to == current && !t.canTransitionToSelf) continue;
        // An exit time of 0.9 on a 2-second state holds the transition back until 1.8 seconds.
        if (t.exitTime && normalized < *t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        chosen = &t;
        break;
      }
      if (chosen) {
        // Triggers are cleared before the new state is entered and before the next layer is
        // examined, so a trigger used by one layer no longer fires a later one.
        ConsumeTriggers(*chosen);
        EnterState(layer, chosen->to, 0);
        break;
      }
    }
  }
  evaluating_ = false;
}

// Poses and updates run for all layers before the transitions are evaluated. A state entered by
// that evaluation therefore starts at time 0 and gets its first OnStateUpdate in the next call.
void Animator::Advance(double seconds) {
  if (!controller_) return;
  for (int layer = 0; layer < LayerCount(); ++layer) {
    auto& l = layers_[static_cast<size_t>(layer)];
    l.time += seconds;
    ApplyClip(layer);
    float normalized = Normalized(layer);
    auto& behaviours = l.behaviours[static_cast<size_t>(l.state)];
    // A parameter set from OnStateUpdate can change the state at once, since evaluating_ is not
    // set here; the loop still finishes the list of the state it began with.
    for (size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->OnStateUpdate(*this, normalized);
  }
  EvaluateTransitions();
}

void Animator::Update() { Advance(Time::deltaTime * speed); }

#undef VANTOR_PARAM_INDEX

}  // namespace Engine
