/*
 * Keeps one table from type name to factory and builds state behaviours from their JSON
 * descriptions by looking the type up there.
 */
#include "engine/state_behaviour.h"

namespace Engine {

std::map<std::string, StateBehaviourTypes::Factory>& StateBehaviourTypes::Factories() {
  // Built on first use, so Register can run during another file's static initialisation.
  static std::map<std::string, Factory> factories;
  return factories;
}

void StateBehaviourTypes::Register(const std::string& type, Factory factory) { Factories()[type] = std::move(factory); }

std::unique_ptr<StateBehaviour> StateBehaviourTypes::Create(const nlohmann::json& description) {
  if (!description.is_object() || !description.contains("type") || !description["type"].is_string()) return nullptr;
  auto it = Factories().find(description["type"].get<std::string>());
  return it == Factories().end() ? nullptr : it->second(description);
}

}  // namespace Engine
