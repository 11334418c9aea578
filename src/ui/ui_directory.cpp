/*
 * Keeps screen roots findable by id while scenes come and go. Awake claims the single instance
 * slot, subscribes to the scene events and then registers the scenes already loaded; from there
 * RegisterScene feeds Register, and a root's OnUnload leads to Unregister. The map holds weak
 * references, so an entry can outlive its root.
 */
#include "ui/ui_directory.h"

#include <typeinfo>

#include "engine/log.h"
#include "engine/scene.h"
#include "text_audio/audio_manager.h"
#include "util/type_name.h"

namespace Tessary {

namespace {
Engine::Weak<UIDirectory>& InstanceSlot() {
  static Engine::Weak<UIDirectory> instance;
  return instance;
}

// Voice-over finds its "DisconnectedVO" dialog through the live directory.
IDisconnectedVODialog* FindRegisteredVODialog() {
  auto* directory = UIDirectory::Instance();
  // Get throws for an unknown id, so Exists is asked first. The cast gives null for a stale entry
  // or another class.
  if (!directory || !directory->Exists("DisconnectedVO")) return nullptr;
  return dynamic_cast<IDisconnectedVODialog*>(directory->Get("DisconnectedVO"));
}
}  // namespace

UIDirectory::~UIDirectory() = default;

UIDirectory* UIDirectory::Instance() { return InstanceSlot().Get(); }

bool UIDirectory::IsInstance() const { return InstanceSlot().Get() == this; }

void UIDirectory::Awake() {
  if (auto* existing = Instance()) {
    if (existing != this)
      Engine::Log::Error("There is already a " + Brindle::BareTypeName(typeid(*this)) + " instance!", this);
    return;
  }
  InstanceSlot() = this;
  FindDisconnectedVODialog = FindRegisteredVODialog;
  if (autoRegisterOnSceneLoad) {
    auto& scenes = Engine::Scenes();
    sceneLoaded_ = scenes.OnSceneLoaded.Scoped([this](Engine::Scene* scene) {
      if (scene) RegisterScene(*scene);
    });
    sceneUnloaded_ = scenes.OnSceneUnloaded.Scoped([this](Engine::Scene*) { Prune(); });
  }
  if (autoRegisterOnAwake)
    for (auto* scene : Engine::Scenes().LoadedScenes()) RegisterScene(*scene);
}

void UIDirectory::OnDestroy() {
  sceneLoaded_.Reset();
  sceneUnloaded_.Reset();
  // A second directory that stayed inert must not clear the live one's slot or its dialog lookup.
  if (IsInstance()) {
    InstanceSlot().Reset();
    FindDisconnectedVODialog = nullptr;
  }
}

void UIDirectory::RegisterScene(Engine::Scene& scene) {
  for (auto* rootObject : scene.RootObjects()) {
    for (auto* root : rootObject->GetComponentsInChildren<UIRoot>(true)) {
      // One unregistering handler per root, however often its scene is registered.
      root->OnUnload.UnsubscribeOwner(this);
      // The handler sits in the root's event, which may outlast this directory, so it holds a weak
      // reference.
      Engine::Weak<UIDirectory> self = this;
      root->OnUnload.Subscribe(
          [self, root] {
            if (auto* directory = self.Get()) directory->Unregister(root);
          },
          this);
      Register(root);
    }
  }
}

void UIDirectory::Register(UIRoot* root) {
  if (!root) return;
  std::string id = root->Id();
  auto it = list.find(id);
  // A stale entry is overwritten like a missing one, so a reloaded scene can take its ids back
  // before Prune has run.
  if (it == list.end() || !it->second) {
    list[id] = root;
  } else if (it->second.Get() != root) {
    Engine::Log::Warning("UI with id " + id + " was already registered!", this);
  }
  // Runs even for a root that lost its id to another, so that one is initialized too, though Get
  // does not return it.
  if (!root->IsInitialized()) root->Initialize();
}

void UIDirectory::Unregister(UIRoot* root) {
  if (!root) return;
  auto it = list.find(root->Id());
  if (it == list.end()) return;
  // A root that lost an id conflict must not take the winner's registration with it.
  if (!it->second || it->second.Get() == root) list.erase(it);
}

bool UIDirectory::Exists(const std::string& id) const { return list.count(id) > 0; }

UIRoot* UIDirectory::Get(const std::string& id) const {
  auto it = list.find(id);
  if (it == list.end()) throw std::runtime_error("UI with id '" + id + "' is not registered!");
  return it->second.Get();
}

void UIDirectory::CloseAll() {
  // Walks a copied list, so a close handler may register or unregister roots without breaking the
  // loop.
  for (auto* root : RegisteredUI())
    if (root->IsOpen()) root->HandleClose();
}

std::vector<UIRoot*> UIDirectory::RegisteredUI() const {
  std::vector<UIRoot*> roots;
  for (const auto& [id, root] : list)
    if (auto* live = root.Get()) roots.push_back(live);
  return roots;
}

void UIDirectory::Prune() {
  // The ids are gathered first because erasing the current entry would invalidate the iterator of
  // a loop over list.
  std::vector<std::string> ids;
  for (const auto& [id, root] : list) ids.push_back(id);
  for (const auto& id : ids)
    if (!list[id]) list.erase(id);
}

}  // namespace Tessary
