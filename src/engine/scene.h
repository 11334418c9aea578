// Scenes: named builders that fill a scene with objects, loaded and unloaded additively.
//
// A scene is registered as a builder function; LoadAdditiveAsync runs the builder into a new Scene
// on the next frame (as a real load would complete later), raises OnSceneLoaded and completes its
// task. UnloadAsync destroys the scene's root objects on the next frame, raises OnSceneUnloaded and
// completes. One more scene, "DontDestroyOnLoad", holds objects that live for the whole run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Engine {

class Scene {
 public:
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }  // registration order; -1 for scenes made in code
  bool IsLoaded() const { return loaded_; }
  std::vector<Object*> RootObjects() const;      // in order, destroyed ones left out
  Object* CreateRoot(std::string name);          // a new root object of this scene
  Object* Find(std::string_view path) const;     // "Root/Child/…" from a root's name; null if none
  template <typename T>
  T* FindComponent(bool includeInactive = true) const;
  template <typename T>
  std::vector<T*> FindComponents(bool includeInactive = true) const;

  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();

 private:
  friend class Object;
  friend class SceneManager;
  friend class Runtime;
  void Adopt(std::unique_ptr<Object> root);
  void DestroyRoots();
  void CollectGarbage();
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<Object>> roots_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Registers a scene by name; its build index is the registration order. Replaces a builder of that name.
  void Register(const std::string& name, Builder builder);
  bool IsRegistered(std::string_view name) const;
  int BuildIndexOf(std::string_view name) const;  // -1 if not registered

  // Loads a registered scene beside the loaded ones; the task fails if the name is not registered.
  Task<void> LoadAdditiveAsync(const std::string& name);
  // Unloads the loaded scene of that name or build index; the task fails if none is loaded.
  Task<void> UnloadAsync(const std::string& name);
  Task<void> UnloadAsync(int buildIndex);
  Task<void> UnloadUnusedAssets();  // nothing to free in this engine; completes on the next frame

  Scene* GetSceneByName(std::string_view name) const;  // a loaded scene, or null
  Scene* GetSceneByBuildIndex(int buildIndex) const;
  std::vector<Scene*> LoadedScenes() const;           // in load order, DontDestroyOnLoad left out
  int SceneCount() const { return static_cast<int>(LoadedScenes().size()); }
  Scene* ActiveScene();                                // where new root objects go; made on demand
  bool SetActiveScene(Scene* scene);                   // false if the scene is not loaded
  Scene& Persistent();                                 // the DontDestroyOnLoad scene

  Event<Scene*> OnSceneLoaded;
  Event<Scene*> OnSceneUnloaded;

  // Loads a registered scene at once (for tests and the boot scene); null if not registered.
  Scene* LoadNow(const std::string& name);

  SceneManager();
  ~SceneManager();

 private:
  friend class Runtime;
  struct Pending {
    bool load;
    std::string name;
    int buildIndex;
    TaskSource<void> done;
  };
  void ProcessPending();  // runs queued loads and unloads (called by the frame loop)
  void Unload(Scene* scene);
  void CollectGarbage();
  void DestroyEverything();
  std::vector<std::pair<std::string, Builder>> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::vector<std::unique_ptr<Scene>> unloaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
};

// The scene manager of the running engine.
SceneManager& Scenes();

template <typename T>
T* Scene::FindComponent(bool includeInactive) const {
  for (auto* root : RootObjects())
    if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (auto* root : RootObjects())
    for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

}  // namespace Engine
