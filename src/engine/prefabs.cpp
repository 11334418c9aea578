/*
 * Keeps one process-wide table of build functions by name and runs the one asked for, handing its
 * result straight back, so null can also come from the factory itself.
 */
#include "engine/prefabs.h"

#include "engine/log.h"
#include "engine/object.h"

namespace Engine {

Prefabs& Prefabs::Instance() {
  static Prefabs prefabs;
  return prefabs;
}

void Prefabs::Register(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
bool Prefabs::Has(const std::string& name) const { return factories_.count(name) > 0; }
void Prefabs::Clear() { factories_.clear(); }

Object* Prefabs::Instantiate(const std::string& name, Object* parent) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) {
    Log::Error("No prefab is named '" + name + "'");
    return nullptr;
  }
  return it->second(parent);
}

}  // namespace Engine
