// UIDirectory: the one registry of screen roots. It finds the UIRoot components of every loaded
// scene (inactive ones included), registers them under their id, hides and initializes them, and
// hands them out by id. Roots whose object was destroyed stay in the map as stale entries (they
// count as absent for every comparison) until a scene unloads and the directory prunes them.
//
// One directory per run: a second one logs an error and stays inert. It starts when its object first
// becomes active: set the two switches before that.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "ui/ui_root.h"

namespace Engine {
class Scene;
}

namespace Tessary {

class UIDirectory : public Engine::Component {
 public:
  bool autoRegisterOnAwake = true;      // register the roots of the scenes already loaded at start
  bool autoRegisterOnSceneLoad = true;  // register each loaded scene's roots, prune on unload

  ~UIDirectory() override;

  // The live directory; null when there is none (a destroyed one counts as none).
  static UIDirectory* Instance();

  // Adds the root under its id (a live root already holding the id keeps it, with a warning), and
  // initializes it if it is not yet, so every registered root starts hidden and closed.
  void Register(UIRoot* root);
  // Removes the entry under the root's id when it holds this root or a stale one.
  void Unregister(UIRoot* root);
  bool Exists(const std::string& id) const;  // an entry is there, stale or not
  // The root under id; null for a stale entry. Throws std::runtime_error when id is not registered.
  UIRoot* Get(const std::string& id) const;
  // The root under id as a T; null when it is of another class (throws like Get when not registered).
  template <typename T>
  T* Get(const std::string& id) const {
    return dynamic_cast<T*>(Get(id));
  }
  void CloseAll();  // runs HandleClose of every open root
  // The live registered roots, in id order.
  std::vector<UIRoot*> RegisteredUI() const;

  // Registers the roots of a scene: every UIRoot under each root object, in hierarchy order.
  void RegisterScene(Engine::Scene& scene);
  // Forgets every stale entry.
  void Prune();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsInstance() const;
  std::map<std::string, Engine::Weak<UIRoot>> list;
  Engine::Subscription sceneLoaded_, sceneUnloaded_;
};

}  // namespace Tessary
