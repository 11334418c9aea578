/*
 * Owns the scenes and their root objects and takes them through loading, unloading and freeing.
 * Unloads, and loads of registered names, only queue an entry in pending_; ProcessPending later
 * does the work and completes the entry's task. Destroying and freeing are separate steps:
 * destroyed roots stay in memory, skipped by RootObjects, until CollectGarbage erases them. While
 * a builder runs, buildingScene overrides the active scene.
 */
#include "engine/scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log.h"
#include "engine/runtime.h"

namespace Engine {

namespace {
const char* kPersistentSceneName = "DontDestroyOnLoad";
Scene* buildingScene = nullptr;  // the scene whose builder is running; new roots go there
}  // namespace

// ---- Scene ----

Scene::~Scene() = default;

std::vector<Object*> Scene::RootObjects() const {
  std::vector<Object*> out;
  for (auto& root : roots_)
    if (root->IsAlive()) out.push_back(root.get());
  return out;
}

Object* Scene::CreateRoot(std::string name) {
  auto root = std::unique_ptr<Object>(new Object(std::move(name), this));
  Object* raw = root.get();
  roots_.push_back(std::move(root));
  return raw;
}

void Scene::Adopt(std::unique_ptr<Object> root) {
  // The former parent link and scene are replaced before the list takes ownership, so the object
  // never sits among the roots with stale links.
  root->parent_ = nullptr;
  root->SetSceneRecursive(this);
  roots_.push_back(std::move(root));
}

// "Root/Child/Leaf" is cut at the first slash: roots named "Root" are searched for "Child/Leaf".
// Root names may repeat, so if one lacks the child the next is tried.
Object* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (auto* root : RootObjects())
    if (root->Name() == rootName) {
      if (slash == std::string_view::npos) return root;
      if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
  return nullptr;
}

void Scene::DestroyRoots() {
  // RootObjects returns a separate list, so roots_ may change while the roots are being destroyed.
  for (auto* root : RootObjects()) Object::Destroy(root);
}

void Scene::CollectGarbage() {
  // Dead roots go with their whole subtree; only the survivors need a search for dead descendants.
  std::erase_if(roots_, [](auto& r) { return !r->IsAlive(); });
  for (auto& root : roots_) root->CollectGarbage();
}

// ---- SceneManager ----

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>(kPersistentSceneName, -1)) {}
SceneManager::~SceneManager() { DestroyEverything(); }

SceneManager& Scenes() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) throw std::logic_error("No engine Runtime is running");
  return runtime->Scenes();
}

void SceneManager::Register(const std::string& name, Builder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
      // Replacing in place keeps the build index: registering the second of three names again
      // leaves it at 1.
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(name, std::move(builder));
}

bool SceneManager::IsRegistered(std::string_view name) const { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < builders_.size(); ++i)
    if (builders_[i].first == name) return static_cast<int>(i);
  return -1;
}

Task<void> SceneManager::LoadAdditiveAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
    return Task<void>::FromException(std::make_exception_ptr(std::runtime_error("Scene '" + name + "' is not registered")));
  }
  pending_.push_back({true, name, index, {}});
  return pending_.back().done.GetTask();
}

Task<void> SceneManager::UnloadAsync(const std::string& name) {
  pending_.push_back({false, name, -1, {}});
  return pending_.back().done.GetTask();
}

Task<void> SceneManager::UnloadAsync(int buildIndex) {
  pending_.push_back({false, {}, buildIndex, {}});
  return pending_.back().done.GetTask();
}

Task<void> SceneManager::UnloadUnusedAssets() {
  pending_.push_back({false, {}, -2, {}});  // a no-op entry that completes with the next frame
  return pending_.back().done.GetTask();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->Name() == name) return s.get();
  return nullptr;
}

// Scenes made in code share index -1, so a negative index matches nothing instead of the first of
// them.
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  for (auto& s : scenes_)
    if (s->BuildIndex() == buildIndex && buildIndex >= 0) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene* SceneManager::ActiveScene() {
  // The scene being built comes before the active one, so a builder's new roots land in its own
  // scene even when another is active.
  if (buildingScene) return buildingScene;
  if (active_) return active_;
  if (!scenes_.empty()) return active_ = scenes_.front().get();
  scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
  return active_ = scenes_.back().get();
}

bool SceneManager::SetActiveScene(Scene* scene) {
  // The pointer is only compared, so null gives false. The persistent scene isn't in scenes_ and
  // can't become active either.
  for (auto& s : scenes_)
    if (s.get() == scene) {
      active_ = scene;
      return true;
    }
  return false;
}

Scene& SceneManager::Persistent() { return *persistent_; }

Scene* SceneManager::LoadNow(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
    return nullptr;
  }
  scenes_.push_back(std::make_unique<Scene>(name, index));
  Scene* scene = scenes_.back().get();
  if (!active_) active_ = scene;
  Builder builder = builders_[static_cast<size_t>(index)].second;  // a copy: the builder may register scenes
  // Saved and restored because a builder may itself call LoadNow; the outer scene then goes on
  // receiving roots.
  Scene* outer = buildingScene;
  buildingScene = scene;
  // A builder that throws leaves the scene loaded with what it had made so far. OnSceneLoaded is
  // still raised and the scene returned, so a queued load completes normally.
  try {
    builder(*scene);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + name + "' failed while being built: " + e.what());
  }
  buildingScene = outer;
  OnSceneLoaded.Raise(scene);
  return scene;
}

void SceneManager::Unload(Scene* scene) {
  scene->DestroyRoots();
  scene->loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
  // The scene moves to unloaded_ instead of being freed, so listeners of OnSceneUnloaded get a
  // valid pointer, though LoadedScenes no longer lists it. The scene must be in scenes_, since the
  // search result is used unchecked.
  unloaded_.push_back(std::move(*it));
  scenes_.erase(it);
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  OnSceneUnloaded.Raise(scene);
}

void SceneManager::ProcessPending() {
  // The queue is taken out first, so requests made by builders or listeners go into an empty
  // pending_ and wait for the next call instead of changing the list under this loop.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    if (p.load) {
      if (LoadNow(p.name)) p.done.SetResult();
      else p.done.SetException(std::make_exception_ptr(std::runtime_error("Scene '" + p.name + "' is not registered")));
      continue;
    }
    if (p.buildIndex == -2) {
      p.done.SetResult();
      continue;
    }
    Scene* scene = p.name.empty() ? GetSceneByBuildIndex(p.buildIndex) : GetSceneByName(p.name);
    if (!scene) {
      // Messages name the scene as it was requested: index 3 gives "#3", the name Menu gives
      // "'Menu'".
      std::string what = p.name.empty() ? "#" : "'";
      what += p.name.empty() ? std::to_string(p.buildIndex) : p.name + "'";
      Log::Error("Scene " + what + " cannot be unloaded: it is not loaded");
      p.done.SetException(std::make_exception_ptr(std::runtime_error("Scene " + what + " is not loaded")));
      continue;
    }
    Unload(scene);
    p.done.SetResult();
  }
}

void SceneManager::CollectGarbage() {
  unloaded_.clear();
  if (!detail::garbagePending) return;
  // Cleared before the sweep, so a request raised while objects are being freed is kept for the
  // next call.
  detail::garbagePending = false;
  for (auto& s : scenes_) s->CollectGarbage();
  persistent_->CollectGarbage();
}

void SceneManager::DestroyEverything() {
  // Every scene's roots are destroyed before any list is cleared, so objects that refer to each
  // other across scenes are still in memory. A second call, from the destructor, finds the lists
  // empty.
  for (auto& s : scenes_) s->DestroyRoots();
  persistent_->DestroyRoots();
  for (auto& s : unloaded_) s->DestroyRoots();
  scenes_.clear();
  unloaded_.clear();
  persistent_->roots_.clear();
  active_ = nullptr;
  // Queued requests will not run any more; failing them keeps their tasks from staying incomplete.
  for (auto& p : pending_) p.done.SetException(std::make_exception_ptr(std::runtime_error("The engine stopped")));
  pending_.clear();
}

}  // namespace Engine
