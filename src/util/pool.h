// Pool: a scene component that keeps instances of a template for reuse. Create() shows a recycled
// instance (or builds a new one) and Recycle() hides it again under the pool's parent.
//
// The engine has no object cloning, so the template is a factory (a function or a prefab name) that
// builds one instance under a given parent. An authored template object may be given as well: it is
// moved under the pool's own object and hidden, so only its copies show. Every instance carries a
// PooledObject (one is added when the factory's object has none). Destroyed instances leave the pool.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "util/pooled_object.h"

namespace Brindle {

class Pool : public Engine::Component {
 public:
  using Factory = std::function<Engine::Object*(Engine::Object* parent)>;

  struct Settings {
    Factory templateFactory{};               // builds one instance under a parent, or:
    std::string templatePrefab{};            // the name of the prefab that does (Engine::Prefabs)
    PooledObject* templateObject = nullptr;  // the authored original, if any (hidden under the pool)
    Engine::Object* parent = nullptr;        // where instances live; the pool's own object when null
    int initialPoolSize = 0;                 // instances made when the pool is created
    bool includeChildrenInPool = false;      // adopt the parent's children that carry a PooledObject
  };

  // Throws std::invalid_argument when settings name neither a factory nor a prefab.
  explicit Pool(Settings settings);

  // Shows a recycled instance, or builds one, and returns its object (null if the template built nothing).
  Engine::Object* Create();
  template <typename T>
  T* Create() {  // the created instance's component of class T
    Engine::Object* object = Create();
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Hides an instance of this pool under the parent for reuse; anything else is ignored.
  void Recycle(Engine::Object* object);
  // Recycles every active instance, hidden when deactivate is true (left shown otherwise).
  void RecycleAll(bool deactivate = true);
  void DeactivateRecycled();  // hides every recycled instance
  void DestroyAll();          // destroys every instance, active and recycled

  std::vector<Engine::Object*> Active() const;    // the instances in use
  std::vector<Engine::Object*> Recycled() const;  // the instances waiting for reuse
  Engine::Object* Parent() const;                 // where instances live (the pool's object if the parent is gone)

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void EnsureInitialized();
  PooledObject* CreateInstance();
  void Adopt(PooledObject* instance);
  void Forget(PooledObject* instance);
  void Purge();

  Settings settings_;
  Engine::Weak<Engine::Object> parent_;          // settings_.parent, read as null once destroyed
  Engine::Weak<PooledObject> templateObject_;    // settings_.templateObject, likewise
  bool initialized_ = false;
  std::vector<Engine::Weak<PooledObject>> recycled;
  std::vector<Engine::Weak<PooledObject>> active;
};

}  // namespace Brindle
