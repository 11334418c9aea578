// Behaviours attached to states of an animator's state graph, and the registry that builds them
// from the animator files by type name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class Component;

// Called by the animator while the state it is attached to runs. normalizedTime counts plays of the
// state's length: 0 at entry, 1 after one play, 2.5 halfway through the third play of a loop.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Component& animator, float normalizedTime) { (void)animator, (void)normalizedTime; }
  virtual void OnStateUpdate(Component& animator, float normalizedTime) { (void)animator, (void)normalizedTime; }
  virtual void OnStateExit(Component& animator, float normalizedTime) { (void)animator, (void)normalizedTime; }
};

// Implemented by the animator component: every behaviour attached to any of its states, in file order.
class IStateBehaviourHost {
 public:
  virtual ~IStateBehaviourHost() = default;
  virtual std::vector<StateBehaviour*> StateBehaviours() const = 0;
};

// Makes state behaviours from their description in an animator file: {"type": "...", ...fields}.
class StateBehaviourTypes {
 public:
  using Factory = std::function<std::unique_ptr<StateBehaviour>(const nlohmann::json& description)>;
  static void Register(const std::string& type, Factory factory);
  // A new behaviour of description["type"]; null when that type is not registered.
  static std::unique_ptr<StateBehaviour> Create(const nlohmann::json& description);

 private:
  static std::map<std::string, Factory>& Factories();
};

}  // namespace Engine
