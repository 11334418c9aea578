// Prefabs: named factories that build a ready-made object (with children and components) under a parent.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace Engine {

class Object;

class Prefabs {
 public:
  using Factory = std::function<Object*(Object* parent)>;
  static Prefabs& Instance();
  void Register(const std::string& name, Factory factory);  // replaces a factory of that name
  bool Has(const std::string& name) const;
  // Builds the prefab under parent (null: a root of the active scene); logs an error and returns null
  // when no prefab has that name.
  Object* Instantiate(const std::string& name, Object* parent = nullptr) const;
  void Clear();

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace Engine
